// The board link from the page: F3 through a Web Serial port (a stand-in object), with the
// port's settings, the exact bytes and pauses, and the boxes the native program shows.
import assert from 'node:assert/strict';
import {spawn} from 'node:child_process';
import {readFileSync, rmSync, writeFileSync} from 'node:fs';
import net from 'node:net';
import path from 'node:path';
import {test} from 'node:test';

import * as h from './harness.mjs';

const shared = h.sharedPage();
const standIn = readFileSync(new URL('./stand_in_serial.js', import.meta.url), 'utf8');

const K = h.KEY;
const typed = [K.F2, ...h.latin('Hi'), K.Esc];
const f3 = [{code: 'F3', key: 'F3'}, ...h.latin('5081')];

// The native program's screen after sending to a virtual board on a pseudo-terminal, run in
// `dir`.
async function nativeAfterSending(script, boardOptions, dir = shared.scratch) {
  const board = spawn(h.TABLOCTL, ['board', '--pty', ...boardOptions],
                      {stdio: ['pipe', 'pipe', 'inherit']});
  const device = await new Promise((resolve) => {
    board.stdout.once('data', (d) => resolve(d.toString().split('\n')[0].trim()));
  });
  try {
    return h.nativeScreen(script, dir, [`--com1=${device}`]);
  } finally {
    board.stdin.end();
    board.kill();
  }
}

test('F3 sends through the Web Serial port as to the board', async () => {
  const page = await h.open(shared.chromium.browser, shared.server.url, standIn);
  await h.press(page, [...typed, ...f3]);
  await h.idle(page);
  const log = await page.evaluate(() => window.standIn);
  assert.equal(log.requested, 1, 'the chooser asked once');
  assert.deepEqual(log.opened, {baudRate: 9600, dataBits: 8, parity: 'none', stopBits: 1,
                                flowControl: 'none'});
  assert.deepEqual(log.signals, {dataTerminalReady: true, requestToSend: true});
  assert.deepEqual(log.written.map((w) => w.byte), [0xCC, 0xCC, 0x24, 0x48, 0x69, 0x00]);
  // The line settles twice 200 ms before the command; the board is given half a second after
  // its answer before the message comes.
  const settle = log.written[0].at - log.openedAt;
  assert.ok(settle >= 400 && settle < 600, `the pauses before the command: ${settle} ms`);
  const pause = log.written[3].at - log.written[2].at;
  assert.ok(pause >= 500 && pause < 700, `the pause before the message: ${pause} ms`);
  assert.equal(h.firstDifference(await h.canvasRgb(page),
                                 await nativeAfterSending('<F2>Hi<Esc><F3>5081', [])), null);

  // The port chosen is kept: the next F3 does not ask again, nor one after a reload.
  await h.press(page, [K.Esc, ...f3]);
  await h.idle(page);
  assert.equal(await page.evaluate(() => window.standIn.requested), 1);
  await page.reload();
  await h.idle(page);
  await h.press(page, [...typed, ...f3]);
  await h.idle(page);
  const again = await page.evaluate(() => window.standIn);
  assert.equal(again.requested, 0, 'no chooser after the reload');
  assert.deepEqual(again.written.map((w) => w.byte), [0xCC, 0xCC, 0x24, 0x48, 0x69, 0x00]);
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('a silent board, and a chooser closed without a port, give the no-answer box', async () => {
  const expected = await nativeAfterSending('<F2>Hi<Esc><F3>5081', ['--fault=silent']);
  for (const mode of ['silent', 'refused']) {
    const page = await h.open(shared.chromium.browser, shared.server.url, standIn);
    await page.evaluate((m) => { window.standIn.mode = m; }, mode);
    await h.press(page, typed);
    await h.idle(page);
    const start = Date.now();
    await h.press(page, f3);
    await h.idle(page, 10000);
    const took = Date.now() - start;
    assert.equal(h.firstDifference(await h.canvasRgb(page), expected), null, mode);
    if (mode === 'silent') {
      // The wait for the answer has its bound: 3 s after the command, not more.
      assert.ok(took >= 3000 && took < 5000, `${mode}: the box after ${took} ms`);
    } else {
      assert.ok(took < 2500, `${mode}: the box after ${took} ms`);
      assert.ok(page.said.some((t) => t.includes('COM1') && t.includes('no serial port chosen')),
                page.said.join('\n'));
    }
    await page.close();
  }
});

test('a COM port named as no line of the page gives the no-answer box, with no chooser', async () => {
  const expected = await nativeAfterSending('<F2>Hi<Esc><F3>5081', ['--fault=silent']);
  const page = await h.open(shared.chromium.browser, `${shared.server.url}?com1=/dev/ttyUSB0`, standIn);
  await h.press(page, [...typed, ...f3]);
  await h.idle(page);
  assert.equal(h.firstDifference(await h.canvasRgb(page), expected), null);
  assert.equal(await page.evaluate(() => window.standIn.requested), 0);
  assert.ok(page.said.some((t) => t.includes('/dev/ttyUSB0: not COMn')), page.said.join('\n'));
  await page.close();
});

// The line time of one byte at 9600 baud, 10 bits a byte, in milliseconds.
const BYTE_MS = 10000 / 9600;

test('a long message leaves at the line\'s pace, and the done box comes after its last byte',
     async () => {
  const n = 1920;  // two seconds of the line
  const dir = h.scratchDir();
  writeFileSync(path.join(dir, 'long.$$$'), Buffer.alloc(n, 'A'));
  const page = await h.open(shared.chromium.browser, shared.server.url, standIn);
  // The one message kept in the page, so that it is the first of the list as natively.
  await page.evaluate((size) => {
    for (const name of FS.readdir('/messages'))
      if (name.endsWith('.$$$')) FS.unlink(`/messages/${name}`);
    FS.writeFile('/messages/long.$$$', new Uint8Array(size).fill(0x41));
  }, n);
  await h.idle(page);
  // Every frame shown, with its time: the last is the box that ends the exchange.
  await page.evaluate(() => {
    const context = Module.page.context;
    const show = context.putImageData.bind(context);
    window.frameTimes = [];
    context.putImageData = (...args) => {
      window.frameTimes.push(performance.now());
      return show(...args);
    };
  });
  await h.press(page, [K.F1, K.Down, K.Enter, K.Enter, ...f3]);
  await h.idle(page);
  const {written, frameTimes} =
      await page.evaluate(() => ({written: window.standIn.written, frameTimes: window.frameTimes}));
  assert.deepEqual(written.map((w) => w.byte), [0xCC, 0xCC, 0x24, ...Array(n).fill(0x41), 0]);

  const message = written.slice(3);
  const first = message[0].at;
  // Handed over no faster than the line carries them: a few bytes ahead at most.
  const early = message.findIndex((w, k) => w.at < first + (k - 17) * BYTE_MS - 1);
  assert.equal(early, -1, `byte ${early} handed over ahead of the line`);
  const took = message.at(-1).at - first;
  assert.ok(took < 1.5 * n * BYTE_MS + 200, `the message took ${took} ms for ${n} bytes`);
  // The box says the message is written only once its last byte has left the line.
  const box = frameTimes.at(-1) - first;
  assert.ok(box >= message.length * BYTE_MS - 1, `the box ${box} ms after the first byte`);
  assert.equal(h.firstDifference(await h.canvasRgb(page),
                                 await nativeAfterSending('<F1><Down><Enter><Enter><F3>5081', [],
                                                          dir)),
               null);
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('a port lost after a send is opened again for the next one, without the chooser', async () => {
  const page = await h.open(shared.chromium.browser, shared.server.url, standIn);
  await h.press(page, [...typed, ...f3]);
  await h.idle(page);
  await page.evaluate(() => window.standIn.lose());
  await h.press(page, [K.Esc, ...f3]);
  await h.idle(page);
  const log = await page.evaluate(() => window.standIn);
  assert.equal(log.opens, 2, 'opened again');
  assert.equal(log.closed, 1, 'the lost port closed first');
  assert.equal(log.requested, 1, 'the chooser asked the first time only');
  const send = [0xCC, 0xCC, 0x24, 0x48, 0x69, 0x00];
  assert.deepEqual(log.written.map((w) => w.byte), [...send, ...send]);
  assert.equal(h.firstDifference(await h.canvasRgb(page),
                                 await nativeAfterSending('<F2>Hi<Esc><F3>5081<Esc><F3>5081', [])),
               null);
  assert.deepEqual(page.errors, []);
  await page.close();
});

// A free port of this machine, for a program that cannot say which one it took.
function freePort() {
  return new Promise((resolve) => {
    const probe = net.createServer();
    probe.listen(0, '127.0.0.1', () => {
      const {port} = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

// A virtual board on TCP with its message in `store`, behind websockify on `port` (a free one
// when none is given): {url, stop}; `stop` resolves once the bridge has let its port go.
async function boardBehindBridge(store, port = null) {
  const board = spawn(h.TABLOCTL, ['board', '--listen=127.0.0.1:0', `--store=${store}`],
                      {stdio: ['pipe', 'pipe', 'inherit']});
  const tcp = await new Promise((resolve) => {
    board.stdout.once('data', (d) => resolve(d.toString().split('\n')[0].trim()));
  });
  port ??= await freePort();
  const bridge = spawn('websockify', [`127.0.0.1:${port}`, tcp.replace('tcp://', '')],
                       {stdio: 'ignore'});
  // Ready once it takes connections.
  for (let i = 0; i < 100; ++i) {
    const up = await new Promise((resolve) => {
      const s = net.connect(port, '127.0.0.1', () => { s.destroy(); resolve(true); });
      s.on('error', () => resolve(false));
    });
    if (up) break;
    await new Promise((r) => setTimeout(r, 50));
  }
  return {
    url: `ws://127.0.0.1:${port}`,
    stop() {
      const gone = new Promise((resolve) => {
        if (bridge.exitCode !== null || bridge.signalCode !== null) resolve();
        else bridge.once('exit', resolve);
      });
      bridge.kill();
      board.stdin.end();
      board.kill();
      return gone;
    },
  };
}

test('F3 and reading the board through websockify to a virtual board', async () => {
  const store = path.join(shared.scratch, 'board.$$$');
  const board = await boardBehindBridge(store);
  try {
    const page = await h.open(shared.chromium.browser, `${shared.server.url}?com1=${board.url}`);
    await h.press(page, [...typed, ...f3]);
    await h.idle(page);
    assert.deepEqual(readFileSync(store), Buffer.from('Hi'), 'the board keeps the message');

    // The message emptied ("Новый"), then read back from the board ("Читать из табло").
    const script = '<F2>Hi<Esc><F3>5081<Esc><F1><Enter><F1><Down><Down><Down><Down><Down><Enter>';
    await h.press(page, [K.Esc, K.F1, K.Enter, K.F1, K.Down, K.Down, K.Down, K.Down, K.Down,
                         K.Enter]);
    await h.idle(page);
    assert.equal(h.firstDifference(await h.canvasRgb(page), await nativeAfterSending(script, [])),
                 null);
    assert.deepEqual(page.errors, []);
    await page.close();
  } finally {
    board.stop();
  }
});

test('a bridge restarted between two sends: the next F3 connects again and sends', async () => {
  const store = path.join(shared.scratch, 'again.$$$');
  let board = await boardBehindBridge(store);
  const port = Number(new URL(board.url).port);
  try {
    const page = await h.open(shared.chromium.browser, `${shared.server.url}?com1=${board.url}`);
    await h.press(page, [...typed, ...f3]);
    await h.idle(page);
    assert.deepEqual(readFileSync(store), Buffer.from('Hi'));

    // The connection the page keeps open is dropped with the bridge; a new one takes its place.
    await board.stop();
    rmSync(store);
    board = await boardBehindBridge(store, port);
    await h.press(page, [K.Esc, ...f3]);
    await h.idle(page);
    assert.deepEqual(readFileSync(store), Buffer.from('Hi'), 'sent on the first try');
    assert.equal(h.firstDifference(await h.canvasRgb(page),
                                   await nativeAfterSending('<F2>Hi<Esc><F3>5081<Esc><F3>5081',
                                                            [])),
                 null);
    assert.deepEqual(page.errors, []);
    await page.close();
  } finally {
    board.stop();
  }
});
