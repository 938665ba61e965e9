// The page's settings: COM1, COM2 and the scale from the address or from tablo.json beside the
// page, the address winning; the access code only from tablo.json.
import assert from 'node:assert/strict';
import {after, before, test} from 'node:test';

import * as h from './harness.mjs';

let chromium;

before(async () => { chromium = await h.launch(); });
after(async () => { await chromium?.close(); });

const K = h.KEY;
// "Сохранить как ..." with an access code, under the name `name`.
const saveAs = (code, name) =>
  [K.F1, K.Down, K.Down, K.Down, K.Down, K.Enter, ...h.latin(code), ...h.latin(name), K.Enter];
const exists = (page, name) => page.evaluate((n) => FS.analyzePath(`/messages/${n}`).exists, name);

async function withPage(config, query, body) {
  const server = await h.serve(h.WEB_DIR, config);
  try {
    const page = await chromium.browser.newPage();
    const said = [];
    page.on('console', (m) => said.push(m.text()));
    await page.setViewport({width: 1400, height: 1100});
    await page.goto(`${server.url}${query}`);
    await page.waitForFunction(() => window.Module && Module.page &&
                                     (Module.page.waitingForKey || Module.page.exitCode !== undefined),
                               {timeout: 20000});
    await body(page, said);
    await page.close();
  } finally {
    server.close();
  }
}

test('the access code comes from tablo.json, never from the address', async () => {
  await withPage({access_code: '1234'}, '?access_code=5081', async (page) => {
    await h.press(page, saveAs('5081', 'wrong'));
    await h.press(page, [K.Esc, K.Esc, K.Esc]);
    await h.idle(page);
    await h.press(page, saveAs('1234', 'right'));
    await h.idle(page);
    assert.equal(await exists(page, 'wrong.$$$'), false, 'the default code no longer opens');
    assert.equal(await exists(page, 'right.$$$'), true, 'the code of tablo.json opens');
  });
});

test('an access code that is not four digits stops the program at its start', async () => {
  await withPage({access_code: '12'}, '', async (page, said) => {
    assert.equal(await page.evaluate(() => Module.page.exitCode), 1);
    assert.equal(await page.$eval('#ended', (e) => e.hidden), false, 'the page says so');
    assert.ok(said.some((t) => t.includes('four digits')), said.join('\n'));
    assert.ok(!said.some((t) => t.includes('12')), 'the code itself is never shown');
  });
});

test('the scale: the address wins over tablo.json, which wins over the fit', async () => {
  const cases = [
    {config: {}, query: '', width: 1280},  // the largest that fits 1400 x 1100
    {config: {scale: 1}, query: '', width: 640},
    {config: {scale: 1}, query: '?scale=2', width: 1280},
  ];
  for (const c of cases) {
    await withPage(c.config, c.query, async (page) => {
      const width = await page.$eval('#screen', (e) => e.getBoundingClientRect().width);
      assert.equal(width, c.width, JSON.stringify(c));
    });
  }
});

test('COM1 from tablo.json, and from the address over it', async () => {
  const cases = [
    {config: {com1: 'ws://127.0.0.1:1'}, query: '', device: 'ws://127.0.0.1:1'},
    {config: {com1: 'ws://127.0.0.1:1'}, query: '?com1=ws://127.0.0.1:2', device: 'ws://127.0.0.1:2'},
  ];
  for (const c of cases) {
    await withPage(c.config, c.query, async (page, said) => {
      await h.press(page, [{code: 'F3', key: 'F3'}, ...h.latin('5081')]);
      await h.idle(page);
      assert.ok(said.some((t) => t.startsWith(`tablo: ${c.device}: cannot connect`)), said.join('\n'));
    });
  }
});
