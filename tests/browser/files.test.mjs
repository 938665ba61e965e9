// Messages kept in the browser: saved by the program, still there after a reload and opened
// again; brought in from the computer and taken out of the page byte for byte.
import assert from 'node:assert/strict';
import {existsSync, readFileSync, writeFileSync} from 'node:fs';
import path from 'node:path';
import {test} from 'node:test';

import * as h from './harness.mjs';

const shared = h.sharedPage();

const K = h.KEY;
const stored = (page, name) => page.evaluate((n) => {
  const p = `/messages/${n}`;
  if (!FS.analyzePath(p).exists) return null;
  return {bytes: Array.from(FS.readFile(p)), mode: FS.stat(p).mode & 0o777};
}, name);

test('a message saved under a Cyrillic name is there after a reload and opens', async () => {
  // Typed, then saved with "Сохранить как ...": the access code, then the name.
  const script = '<F2>Hi Мир<Esc><F1><Down><Down><Down><Down><Enter>5081тест<Enter>';
  const keys = [K.F2, ...h.latin('Hi '), ...h.russian('Мир'), K.Esc, K.F1, K.Down, K.Down,
                K.Down, K.Down, K.Enter, ...h.latin('5081'), ...h.russian('тест'), K.Enter];
  h.nativeScreen(script, shared.scratch);
  const expected = Array.from(readFileSync(path.join(shared.scratch, 'тест.$$$')));

  const page = await h.open(shared.chromium.browser, shared.server.url);
  await h.press(page, keys);
  await h.idle(page);
  assert.deepEqual((await stored(page, 'тест.$$$'))?.bytes, expected, 'saved as natively');

  await page.reload();
  await h.idle(page);
  const kept = await stored(page, 'тест.$$$');
  assert.deepEqual(kept?.bytes, expected, 'kept over the reload');
  assert.equal(kept.mode, 0o644);

  // Opened from the list, the screen is the native one opening the same file.
  const open = '<F1><Down><Enter><Down><Enter>';
  await h.press(page, [K.F1, K.Down, K.Enter, K.Down, K.Enter]);
  await h.idle(page);
  assert.equal(h.firstDifference(await h.canvasRgb(page), h.nativeScreen(open, shared.scratch)), null);
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('a file is brought in from the computer and taken out byte for byte', async () => {
  const bytes = Buffer.from([0x01, 0x48, 0x69, 0x20, 0x8c, 0xa8, 0xe0, 0x00, 0xff, 0x0d, 0x0a]);
  const upload = path.join(shared.scratch, 'up.$$$');
  writeFileSync(upload, bytes);
  const notMessage = path.join(shared.scratch, 'notes.txt');
  writeFileSync(notMessage, 'text');

  const page = await h.open(shared.chromium.browser, shared.server.url);
  const input = await page.$('#upload');
  await input.uploadFile(notMessage);
  await page.waitForFunction(() => document.getElementById('note').textContent.includes('notes.txt'));
  assert.equal(await stored(page, 'notes.txt'), null, 'a file that is no message is refused');

  await input.uploadFile(upload);
  await page.waitForFunction(() => FS.analyzePath('/messages/up.$$$').exists);
  await page.evaluate(() => Module.page.settled());
  assert.deepEqual((await stored(page, 'up.$$$')).bytes, Array.from(bytes));

  const downloads = h.scratchDir();
  const cdp = await page.createCDPSession();
  await cdp.send('Browser.setDownloadBehavior', {behavior: 'allow', downloadPath: downloads});
  await page.select('#stored', 'up.$$$');
  await page.click('#download');
  const taken = path.join(downloads, 'up.$$$');
  for (let i = 0; i < 100 && !existsSync(taken); ++i) await new Promise((r) => setTimeout(r, 50));
  assert.deepEqual(readFileSync(taken), bytes);

  await page.reload();
  await h.idle(page);
  assert.deepEqual((await stored(page, 'up.$$$'))?.bytes, Array.from(bytes), 'kept');
  await page.close();
});

test('a second tab of the page does not start, so the tabs cannot undo each other\'s files',
     async () => {
  const first = await h.open(shared.chromium.browser, shared.server.url);
  const second = await shared.chromium.browser.newPage();
  await second.goto(shared.server.url);
  await second.waitForFunction(() => !document.getElementById('ended').hidden, {timeout: 10000});
  assert.equal(await second.evaluate(() => window.Module), undefined, 'no program there');
  await second.close();
  await first.close();
});
