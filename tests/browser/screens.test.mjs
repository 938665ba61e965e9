// The page shows what the native program shows, pixel for pixel, for the same keys; the page's
// key events of a Russian layout type Cyrillic, and Ctrl and Alt go by the key's place.
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {readFileSync} from 'node:fs';
import path from 'node:path';
import {test} from 'node:test';

import * as h from './harness.mjs';

const shared = h.sharedPage();

// The splash as the native program shows it: the frame of its recording that stays longest.
function nativeSplash() {
  const gif = path.join(shared.scratch, 'start.gif');
  execFileSync(h.TABLO, ['--video=headless', '--keys=', `--record=${gif}`],
               {cwd: shared.scratch, env: {...process.env, TABLO_DATA_DIR: h.DATA_DIR}, stdio: 'ignore'});
  const delays = execFileSync('identify', ['-format', '%T\n', gif]).toString().trim().split('\n')
    .map(Number);
  const longest = delays.indexOf(Math.max(...delays));
  execFileSync('convert', [gif, '-coalesce', '+adjoin', '-depth', '8',
                           `rgb:${path.join(shared.scratch, 'frame-%d.rgb')}`]);
  return readFileSync(path.join(shared.scratch, `frame-${longest}.rgb`));
}

test('the splash and the main screen are the native ones', async () => {
  const splash = nativeSplash();
  const page = await shared.chromium.browser.newPage();
  await page.setViewport({width: 700, height: 560});
  await page.goto(shared.server.url);
  await page.waitForFunction(() => window.Module && Module.page && Module.page.frames > 0);
  // The splash stays two seconds; some picture of them must be the native one.
  let seen = 'no picture';
  const until = Date.now() + 4000;
  while (Date.now() < until) {
    const difference = h.firstDifference(await h.canvasRgb(page), splash);
    if (difference === null) {
      seen = null;
      break;
    }
    seen = difference;
  }
  assert.equal(seen, null, 'the splash');
  await h.idle(page);
  assert.equal(h.firstDifference(await h.canvasRgb(page), h.nativeScreen('', shared.scratch)), null,
               'the main screen');
  await page.close();
});

// Each step adds keys to the ones before; the page, after all of them so far, shows what the
// native program shows after the same script.
const both = (script, keys) => ({script, keys: Array.isArray(keys) ? keys : [keys]});
const K = h.KEY;
const steps = [
  {what: 'the file menu', ...both('<F1>', K.F1)},
  {what: 'the file list', ...both('<Down><Enter>', [K.Down, K.Enter])},
  {what: 'the example opened', ...both('<Enter>', K.Enter)},
  {what: 'the editor', ...both('<F2>', K.F2)},
  {what: 'Cyrillic typed on a Russian layout', ...both('Привет', h.russian('Привет'))},
  {what: 'Latin typed', ...both(' Board 12', h.latin(' Board 12'))},
  {what: 'the character list', ...both('<F7><Right><Down>', [K.F7, K.Right, K.Down])},
  {what: 'a character taken from it', ...both('<Enter>', K.Enter)},
  {what: 'the effect list', ...both('<F8><Down><Down>', [K.F8, K.Down, K.Down])},
  {what: 'an effect taken from it', ...both('<Enter>', K.Enter)},
  {what: 'a block marked', ...both('<Home><Ctrl-F7><Right><Right><Right><Ctrl-F7>',
                                   [K.Home, {code: 'F7', key: 'F7', ctrl: true}, K.Right, K.Right,
                                    K.Right, {code: 'F7', key: 'F7', ctrl: true}])},
  // Ctrl and Alt with a letter go by the key's place when the layout has no Latin letter there.
  {what: 'Ctrl-D on a Russian layout', ...both('<Ctrl-D>', {code: 'KeyD', key: 'в', ctrl: true})},
  {what: 'the editor left', ...both('<Esc>', K.Esc)},
  {what: 'Alt-X on a Russian layout asks about the changed message',
   ...both('<Alt-X>', {code: 'KeyX', key: 'ч', alt: true})},
];

test('screens after keys are the native ones', async () => {
  const page = await h.open(shared.chromium.browser, shared.server.url);
  let script = '';
  for (const step of steps) {
    script += step.script;
    await h.press(page, step.keys);
    await h.idle(page);
    const difference = h.firstDifference(await h.canvasRgb(page), h.nativeScreen(script, shared.scratch));
    assert.equal(difference, null, `${step.what} (${script})`);
  }
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('Alt-X ends the program, and the page says so', async () => {
  const page = await h.open(shared.chromium.browser, shared.server.url);
  await h.press(page, [{code: 'KeyX', key: 'x', alt: true}]);
  await page.waitForFunction(() => Module.page.exitCode !== undefined, {timeout: 10000});
  assert.equal(await page.evaluate(() => Module.page.exitCode), 0);
  assert.equal(await page.$eval('#ended', (e) => e.hidden), false);
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('a key of the main screen beeps: a 1 kHz square tone of 80 ms', async () => {
  const listen = () => {
    window.tones = [];
    const create = AudioContext.prototype.createOscillator;
    AudioContext.prototype.createOscillator = function () {
      const tone = create.call(this);
      const heard = {};
      window.tones.push(heard);
      const start = tone.start.bind(tone);
      const stop = tone.stop.bind(tone);
      tone.start = (at) => {
        Object.assign(heard, {type: tone.type, hz: tone.frequency.value, at});
        start(at);
      };
      tone.stop = (at) => {
        heard.length = at - heard.at;
        stop(at);
      };
      return tone;
    };
  };
  const page = await h.open(shared.chromium.browser, shared.server.url, listen);
  // F4 shows its button pressed with a beep, then the modem notice; a key closes it.
  await h.press(page, [{code: 'F4', key: 'F4'}, h.KEY.Esc]);
  await h.idle(page);
  const tones = await page.evaluate(() => window.tones);
  assert.ok(tones.length >= 1, 'a beep');
  for (const t of tones) {
    assert.equal(t.type, 'square');
    assert.equal(t.hz, 1000);
    assert.ok(Math.abs(t.length - 0.08) < 1e-6, `${t.length} s`);
  }
  // Beeps asked for together sound one after another, 100 ms apart.
  for (let i = 1; i < tones.length; ++i) assert.ok(tones[i].at - tones[i - 1].at >= 0.1 - 1e-6);
  await page.close();
});
