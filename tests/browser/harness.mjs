// What the browser tests share: the page served from the web build on 127.0.0.1 (a free port),
// headless Chromium driving it, and the native program's pictures to compare it with.
import {execFileSync} from 'node:child_process';
import {copyFileSync, mkdtempSync, readFileSync, rmSync} from 'node:fs';
import http from 'node:http';
import {tmpdir} from 'node:os';
import path from 'node:path';
import {after, before} from 'node:test';
import puppeteer from 'puppeteer-core';

export const WEB_DIR = process.env.TABLO_WEB_DIR;
export const TABLO = process.env.TABLO_EXE;
export const TABLOCTL = path.join(path.dirname(TABLO ?? '.'), 'tabloctl');
export const DATA_DIR = process.env.TABLO_DATA_DIR_SOURCE;

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css',
  '.wasm': 'application/wasm', '.json': 'application/json',
};

// Serves `dir` and, at /tablo.json, `config` when one is given. Resolves to {url, close}.
export function serve(dir, config = null) {
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '');
    if (name === 'tablo.json' && config !== null) {
      res.writeHead(200, {'content-type': TYPES['.json']});
      res.end(JSON.stringify(config));
      return;
    }
    const file = path.join(dir, name === '' ? 'index.html' : name);
    if (!file.startsWith(dir)) {
      res.writeHead(403).end();
      return;
    }
    try {
      const body = readFileSync(file);
      res.writeHead(200, {'content-type': TYPES[path.extname(file)] ?? 'application/octet-stream'});
      res.end(body);
    } catch {
      res.writeHead(404).end();
    }
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => {
      const {port} = server.address();
      resolve({url: `http://127.0.0.1:${port}/`, close: () => server.close()});
    });
  });
}

// A headless Chromium with a profile of its own, removed again by `close`.
export async function launch() {
  const profile = mkdtempSync(path.join(tmpdir(), 'tablo-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: '/usr/bin/chromium',
    headless: true,
    args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
           '--disable-background-networking', '--disable-component-update', '--disable-sync',
           `--user-data-dir=${profile}`],
  });
  const close = async () => {
    await browser.close();
    rmSync(profile, {recursive: true, force: true});
  };
  return {browser, close};
}

// Opens the page and waits until the program waits for a key with nothing more to do.
export async function open(browser, url, beforeLoad = null) {
  const page = await browser.newPage();
  if (beforeLoad) await page.evaluateOnNewDocument(beforeLoad);
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  const said = [];
  page.on('console', (m) => {
    said.push(m.text());
    if (m.type() === 'error') errors.push(m.text());
  });
  page.errors = errors;
  page.said = said;
  await page.setViewport({width: 700, height: 560});
  await page.goto(url);
  await idle(page);
  return page;
}

// Waits until the program waits for a key, and the stored messages are written.
export async function idle(page, timeout = 20000) {
  await page.waitForFunction(
    () => window.Module && Module.page && Module.page.waitingForKey && Module.page.keys.length === 0,
    {timeout, polling: 20});
  await page.evaluate(() => Module.page.settled());
}

// Presses keys as the operator would: each a key event of its own, 40 ms apart (the program
// throws away keys typed ahead of it). A key is a `code` and `key` pair, and modifiers.
export async function press(page, keys) {
  const cdp = await page.createCDPSession();
  for (const k of keys) {
    const modifiers = (k.alt ? 1 : 0) | (k.ctrl ? 2 : 0) | (k.shift ? 8 : 0);
    const common = {code: k.code, key: k.key, modifiers,
                    windowsVirtualKeyCode: k.vk ?? 0};
    const text = k.key.length === 1 && !k.ctrl && !k.alt ? k.key : undefined;
    await cdp.send('Input.dispatchKeyEvent', {type: text ? 'keyDown' : 'rawKeyDown', text,
                                              ...common});
    await cdp.send('Input.dispatchKeyEvent', {type: 'keyUp', ...common});
    await new Promise((r) => setTimeout(r, 40));
  }
  await cdp.detach();
}

// Named keys of a US keyboard.
export const KEY = {
  F1: {code: 'F1', key: 'F1', vk: 112}, F2: {code: 'F2', key: 'F2', vk: 113},
  F7: {code: 'F7', key: 'F7', vk: 118}, F8: {code: 'F8', key: 'F8', vk: 119},
  Esc: {code: 'Escape', key: 'Escape', vk: 27}, Enter: {code: 'Enter', key: 'Enter', vk: 13},
  Down: {code: 'ArrowDown', key: 'ArrowDown', vk: 40}, Up: {code: 'ArrowUp', key: 'ArrowUp', vk: 38},
  Right: {code: 'ArrowRight', key: 'ArrowRight', vk: 39},
  Home: {code: 'Home', key: 'Home', vk: 36},
};

// Latin text on a US layout.
export function latin(text) {
  return [...text].map((c) => {
    if (c >= '0' && c <= '9') return {code: `Digit${c}`, key: c, vk: c.charCodeAt(0)};
    if (c === ' ') return {code: 'Space', key: ' ', vk: 32};
    const upper = c.toUpperCase();
    return {code: `Key${upper}`, key: c, shift: c !== c.toLowerCase(), vk: upper.charCodeAt(0)};
  });
}

// The Russian layout (ЙЦУКЕН): the key's place of each Cyrillic letter.
const RUSSIAN = 'йцукенгшщзхъфывапролджэячсмитьбю';
const US_PLACES = ['KeyQ', 'KeyW', 'KeyE', 'KeyR', 'KeyT', 'KeyY', 'KeyU', 'KeyI', 'KeyO',
                   'KeyP', 'BracketLeft', 'BracketRight', 'KeyA', 'KeyS', 'KeyD', 'KeyF', 'KeyG',
                   'KeyH', 'KeyJ', 'KeyK', 'KeyL', 'Semicolon', 'Quote', 'KeyZ', 'KeyX', 'KeyC',
                   'KeyV', 'KeyB', 'KeyN', 'KeyM', 'Comma', 'Period'];
export function russian(text) {
  return [...text].map((c) => {
    const lower = c.toLowerCase();
    const at = RUSSIAN.indexOf(lower);
    if (at < 0) throw new Error(`no key for ${c} on the Russian layout`);
    return {code: US_PLACES[at], key: c, shift: c !== lower};
  });
}

// The canvas's pixels as RGB bytes, 640 x 480.
export async function canvasRgb(page) {
  const data = await page.evaluate(() => {
    const c = document.getElementById('screen');
    const rgba = c.getContext('2d').getImageData(0, 0, 640, 480).data;
    let s = '';
    for (let i = 0; i < rgba.length; i += 4)
      s += String.fromCharCode(rgba[i], rgba[i + 1], rgba[i + 2]);
    return btoa(s);
  });
  return Buffer.from(data, 'base64');
}

// A picture file (a PNG, or a frame of a GIF as "FILE[N]") as RGB bytes, by ImageMagick.
export function fileRgb(file) {
  return execFileSync('convert', [file, '-depth', '8', 'rgb:-'], {maxBuffer: 1 << 24});
}

// The native program's screen after a key script, headless, as RGB bytes.
export function nativeScreen(keys, dir, options = []) {
  const shot = path.join(dir, `shot-${Math.random().toString(36).slice(2)}.png`);
  execFileSync(TABLO, ['--video=headless', `--keys=${keys}`, `--screenshot=${shot}`, ...options],
               {cwd: dir, env: {...process.env, TABLO_DATA_DIR: DATA_DIR}});
  return fileRgb(shot);
}

export function scratchDir() {
  return mkdtempSync(path.join(tmpdir(), 'tablo-web-test-'));
}

// What the tests of one file share: the page served, Chromium started, and a scratch directory
// holding the example message, in the fields `server`, `chromium` and `scratch` once the file's
// `before` has run; Chromium and the server end after its tests.
export function sharedPage() {
  const shared = {};
  before(async () => {
    shared.server = await serve(WEB_DIR);
    shared.chromium = await launch();
    shared.scratch = scratchDir();
    copyFileSync(path.join(DATA_DIR, 'examples', 'demo.$$$'),
                 path.join(shared.scratch, 'demo.$$$'));
  });
  after(async () => {
    await shared.chromium?.close();
    shared.server?.close();
  });
  return shared;
}

// Where two pictures differ first, for a message; null when they are the same.
export function firstDifference(a, b) {
  if (a.length !== b.length) return `sizes ${a.length} and ${b.length}`;
  for (let i = 0; i < a.length; i += 3) {
    if (a[i] !== b[i] || a[i + 1] !== b[i + 1] || a[i + 2] !== b[i + 2]) {
      const p = i / 3;
      return `pixel (${p % 640}, ${Math.floor(p / 640)}): ` +
             `${[...a.subarray(i, i + 3)]} against ${[...b.subarray(i, i + 3)]}`;
    }
  }
  return null;
}
