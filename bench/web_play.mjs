// How long the board's play of the example message takes in headless Chromium, against the sum
// of its specified waits (what `tabloctl render` adds up). Prints the ratio; a figure, never a
// pass or fail.
//   TABLO_WEB_DIR=build-web/web TABLO_EXE=build/tablo node bench/web_play.mjs
import {execFileSync} from 'node:child_process';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

import * as h from '../tests/browser/harness.mjs';

const root = path.dirname(path.dirname(fileURLToPath(import.meta.url)));
const example = path.join(root, 'data', 'examples', 'demo.$$$');
const report = execFileSync(h.TABLOCTL, ['render', example]).toString();
const specifiedMs = Number(/total: (\d+) ms/.exec(report)[1]);

const server = await h.serve(h.WEB_DIR);
const chromium = await h.launch();
try {
  const page = await h.open(chromium.browser, server.url);
  const K = h.KEY;
  // The example opened from the file list, the editor at its start.
  await h.press(page, [K.F1, K.Down, K.Enter, K.Enter, K.F2, K.Home]);
  await h.idle(page);
  // From F5 to the last picture of the play, the board cleared at its end.
  await h.press(page, [{code: 'F5', key: 'F5'}]);
  await page.waitForFunction(() => !Module.page.waitingForKey, {polling: 5});
  await page.waitForFunction(() => Module.page.waitingForKey, {timeout: 10 * specifiedMs});
  const playedMs = await page.evaluate(() => Module.page.shownAt - Module.page.keyAt);
  console.log(`play of demo.$$$ in Chromium: ${playedMs.toFixed(0)} ms for ${specifiedMs} ms ` +
              `of specified waits, ratio ${(playedMs / specifiedMs).toFixed(4)}`);
  await page.close();
} finally {
  await chromium.close();
  server.close();
}
