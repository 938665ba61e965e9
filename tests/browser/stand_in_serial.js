// A Web Serial port standing in for a board on a real adapter (no virtual device can be attached
// to a browser): put in place of navigator.serial before the page loads. `window.standIn`
// records what the page asks of it; `standIn.lose()` unplugs it (a read fails as when the adapter
// is pulled out; it can be opened again); `standIn.mode` says how it behaves:
//   board   answers a command as a board does; a download gets `standIn.message` and its zero
//   silent  takes every byte and never answers
//   refused the operator closes the browser's chooser without a port
(() => {
  const log = {mode: 'board', message: [], requested: 0, opened: null, openedAt: 0, opens: 0,
               signals: null, written: [], closed: 0};
  window.standIn = log;
  let receiver = null;
  const answer = (bytes) => receiver.enqueue(Uint8Array.from(bytes));
  const port = {
    async open(options) {
      log.opened = options;
      log.openedAt = performance.now();
      log.opens += 1;
      port.readable = new ReadableStream({start(c) { receiver = c; }});
      port.writable = new WritableStream({
        write(chunk) {
          for (const byte of chunk) {
            log.written.push({byte, at: performance.now()});
            if (log.mode !== 'board') continue;
            const last = log.written.slice(-3).map((w) => w.byte);
            if (last[0] !== 0xCC || last[1] !== 0xCC) continue;
            if (last[2] === 0x24) answer([0xCC, 0xCC, 0x55]);
            if (last[2] === 0x34) answer([0xCC, 0xCC, 0x55, ...log.message, 0]);
          }
        },
      });
    },
    async setSignals(signals) { log.signals = {...log.signals, ...signals}; },
    async close() { log.closed += 1; },
    getInfo() { return {usbVendorId: 0x0403, usbProductId: 0x6001}; },
  };
  log.lose = () => receiver.error(new DOMException('The device has been lost.', 'NetworkError'));
  const serial = {
    // The browser remembers a port the operator once allowed, also over a reload.
    async requestPort() {
      log.requested += 1;
      if (log.mode === 'refused') throw new DOMException('No port selected by the user.',
                                                         'NotFoundError');
      sessionStorage.setItem('standIn.allowed', '1');
      return port;
    },
    async getPorts() { return sessionStorage.getItem('standIn.allowed') ? [port] : []; },
  };
  Object.defineProperty(Navigator.prototype, 'serial', {get: () => serial, configurable: true});
})();
