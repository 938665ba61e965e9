// The page's lines to the board, for the program's serial line (Module.page.lines), by number:
// a WebSocket bridge (ws://, wss://) to a serial line behind a device server, or a Web Serial
// port, which the browser asks the operator for at its first use under each name (COM1, COM2)
// and which is kept for that name, also over a reload. Every wait has its bound: the program
// gives it.
'use strict';

function makeLines() {
  const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
  const lines = {
    all: new Map(),
    next: 1,
    chosen: new Map(),  // name → Web Serial port
    lastError: '',
    closing: Promise.resolve(),  // the last line closed, until it is

    // The line's number, or 0 with the reason in lastError (and in the console). Connecting, or
    // opening the port once chosen, takes at most `ms`.
    async open(name, ms) {
      // A port is opened again only once it is closed.
      await lines.closing;
      try {
        const line = /^wss?:\/\//.test(name) ? await openSocket(name, ms)
                                             : await openSerial(name, ms);
        const id = lines.next++;
        lines.all.set(id, line);
        return id;
      } catch (e) {
        lines.lastError = e instanceof Error ? e.message : String(e);
        return 0;
      }
    },
    close(id) {
      const line = lines.all.get(id);
      lines.all.delete(id);
      if (line) lines.closing = line.close();
    },
    // Whether the line can still carry bytes: not closed by the other side, not failed.
    alive(id) {
      const line = lines.all.get(id);
      return line !== undefined && line.failure === null;
    },
    take(id) {
      const line = lines.all.get(id);
      if (!line) return -2;
      if (line.received.length > 0) return line.received.shift();
      if (line.failure) {
        lines.lastError = line.failure;
        return -2;
      }
      return -1;
    },
    async get(id, ms) {
      const line = lines.all.get(id);
      if (line && line.received.length === 0 && !line.failure) {
        await new Promise((resolve) => {
          const timer = setTimeout(() => { line.arrived = null; resolve(); }, ms);
          line.arrived = () => { clearTimeout(timer); line.arrived = null; resolve(); };
        });
      }
      return lines.take(id);
    },
    async put(id, byte, ms) {
      const line = lines.all.get(id);
      if (!line) return 2;
      try {
        const sent = line.send(byte).then(() => 0);
        return await Promise.race([sent, sleep(ms).then(() => 1)]);
      } catch (e) {
        lines.lastError = e instanceof Error ? e.message : String(e);
        return 2;
      }
    },
    // Waits at most `ms` until the page holds none of the bytes handed to it: 0, 1 not in time,
    // 2 the line failed.
    async drain(id, ms) {
      const line = lines.all.get(id);
      if (!line) return 2;
      try {
        const drained = line.drained().then(() => 0);
        return await Promise.race([drained, sleep(ms).then(() => 1)]);
      } catch (e) {
        lines.lastError = e instanceof Error ? e.message : String(e);
        return 2;
      }
    },
  };

  // What both kinds of line share: the bytes received and waiting, a failure that ends it.
  function newLine() {
    const line = {
      received: [],
      failure: null,
      arrived: null,
      receive(bytes) {
        line.received.push(...bytes);
        if (line.arrived) line.arrived();
      },
      fail(why) {
        if (line.failure === null) line.failure = why;
        if (line.arrived) line.arrived();
      },
    };
    return line;
  }

  function openSocket(url, ms) {
    return new Promise((resolve, reject) => {
      const socket = new WebSocket(url, ['binary']);
      socket.binaryType = 'arraybuffer';
      const line = newLine();
      let open = false;
      const timer = setTimeout(() => {
        socket.close();
        reject(new Error(`no connection within ${ms} ms`));
      }, ms);
      socket.onopen = () => {
        open = true;
        clearTimeout(timer);
        resolve(line);
      };
      socket.onmessage = (e) => line.receive(new Uint8Array(e.data));
      socket.onclose = (e) => {
        clearTimeout(timer);
        if (!open) reject(new Error(`cannot connect (WebSocket code ${e.code})`));
        line.fail('the line was closed');
      };
      // A byte goes out when little waits to be sent, as the UART took one when it was ready.
      line.send = async (byte) => {
        while (socket.readyState === WebSocket.OPEN && socket.bufferedAmount > 16) await sleep(1);
        if (socket.readyState !== WebSocket.OPEN) throw new Error('the line was closed');
        socket.send(Uint8Array.of(byte));
      };
      // The browser has sent all of them once none waits in its buffer.
      line.drained = async () => {
        while (socket.readyState === WebSocket.OPEN && socket.bufferedAmount > 0) await sleep(1);
        if (socket.readyState !== WebSocket.OPEN) throw new Error('the line was closed');
      };
      line.close = async () => socket.close();
    });
  }

  // A port the browser already lets the page use, so that no chooser is needed: the one chosen
  // for this COM port before (the same adapter), or the only one there is (a kiosk whose policy
  // allows the port).
  async function grantedPort(name) {
    const ports = await navigator.serial.getPorts();
    const before = JSON.parse(localStorage.getItem(`tablo.port.${name}`) ?? 'null');
    const same = (port) => {
      const info = port.getInfo();
      return info.usbVendorId === before.usbVendorId && info.usbProductId === before.usbProductId;
    };
    if (before) {
      const found = ports.find(same);
      if (found) return found;
    }
    return ports.length === 1 ? ports[0] : null;
  }

  async function openSerial(name, ms) {
    if (!navigator.serial) throw new Error('this browser has no Web Serial (Chrome and Edge have)');
    let port = lines.chosen.get(name) ?? await grantedPort(name);
    if (!port) {
      try {
        port = await navigator.serial.requestPort();
      } catch (e) {
        throw new Error(`no serial port chosen (${e.message})`);
      }
      localStorage.setItem(`tablo.port.${name}`, JSON.stringify(port.getInfo()));
    }
    lines.chosen.set(name, port);
    const opened = port.open({baudRate: 9600, dataBits: 8, parity: 'none', stopBits: 1,
                              flowControl: 'none'});
    const late = sleep(ms).then(() => { throw new Error('the port did not open'); });
    await Promise.race([opened, late]);
    await port.setSignals({dataTerminalReady: true, requestToSend: true});
    const line = newLine();
    const reader = port.readable.getReader();
    const writer = port.writable.getWriter();
    (async () => {
      try {
        for (;;) {
          const {value, done} = await reader.read();
          if (done) break;
          line.receive(value);
        }
        line.fail('the line was closed');
      } catch (e) {
        line.fail(e.message);
        // An adapter pulled out and put back is another port to the browser: the next open
        // looks for it again among the ports the page may use.
        lines.chosen.delete(name);
      }
    })();
    // The port has taken a byte once its write is done; the last write done, it holds none.
    let lastWrite = Promise.resolve();
    line.send = (byte) => (lastWrite = writer.write(Uint8Array.of(byte)));
    line.drained = () => lastWrite;
    line.close = async () => {
      try {
        // A line that failed has nothing more to cancel.
        await reader.cancel().catch(() => {});
        reader.releaseLock();
        writer.releaseLock();
        await port.close();
      } catch (e) {
        console.error(`${name}: closing the port: ${e.message}`);
      }
    };
    return line;
  }

  return lines;
}
