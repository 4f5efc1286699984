// The maker's console in a real headless browser: filled with known batches, its funnel and a
// level's causes of death match what was sent, a remote value edited there reaches the game's own
// next fetch, and every view is photographed.
import { test, after, before } from 'node:test';
import assert from 'node:assert/strict';
import { spawn, execFileSync } from 'node:child_process';
import { mkdtempSync, writeFileSync, readFileSync, mkdirSync, existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { chromium, puppeteerOrSkip, quietArgs, sandboxArgs } from './harness.mjs';

const backendBin = process.env.WEBLINE_BACKEND;
const gameBin = process.env.WEBLINE_BINARY;
const shots = process.env.WEBLINE_SCREENSHOT_DIR ? join(process.env.WEBLINE_SCREENSHOT_DIR, 'console') : null;
const puppeteer = await puppeteerOrSkip();
assert.ok(backendBin && gameBin, 'WEBLINE_BACKEND and WEBLINE_BINARY name the executables');

const TOKEN = 'browser-test-token-0451';
const dir = mkdtempSync(join(tmpdir(), 'webline-console-'));
let backend, browser, base;

before(async () => {
  writeFileSync(join(dir, 'settings.json'), JSON.stringify({ consoleToken: TOKEN }));
  backend = spawn(backendBin, ['--port', '0', '--data-dir', join(dir, 'db'), '--settings', join(dir, 'settings.json')]);
  base = await new Promise((resolve, reject) => {
    let out = '';
    backend.stdout.on('data', (d) => {
      out += d;
      const m = out.match(/listening on (http:\/\/127\.0\.0\.1:\d+)/);
      if (m) resolve(m[1]);
    });
    backend.on('exit', (code) => reject(new Error('the backend stopped: ' + code + ' ' + out)));
  });
  browser = await puppeteer.launch({ executablePath: chromium, headless: true, args: [...sandboxArgs, ...quietArgs, '--disable-gpu'] });
});

after(async () => {
  if (browser) await browser.close();
  if (backend) backend.kill();
});

const line = (name, params) => ({ t: 1, kind: 'analytics', name, params });
const start = (level) => line('level_start', [['level', level], ['skin', 'BasicSpider']]);
const won = (level, s) => line('level_end', [['level', level], ['method', null], ['pass', 'True'], ['time_spent', String(s)]]);
const failed = (level, method) => line('level_failed', [['level', level], ['method', method]]);

async function post(install, batch, lines) {
  const res = await fetch(base + '/collect', {
    method: 'POST',
    headers: { 'Content-Type': 'application/json', 'X-Webline-Install': install, 'X-Webline-Batch': batch, 'X-Webline-Clock': String(Date.now()) },
    body: JSON.stringify(lines),
  });
  assert.equal(res.status, 200, await res.text());
}

async function photo(page, name) {
  if (!shots) return;
  mkdirSync(shots, { recursive: true });
  await page.screenshot({ path: join(shots, name + '.png'), fullPage: true });
}

test('the console shows what was sent and its edits reach the game', async () => {
  // Ten players: six win level 1 and go on, four die there (three to a gun, one to a fall);
  // of the six, two win level 2 and four die to a sword.
  for (let p = 0; p < 10; p++) {
    const lines = [start(1)];
    if (p < 6) {
      lines.push(won(1, 10 + p), start(2));
      lines.push(p < 2 ? won(2, 30) : failed(2, 'Sword'));
    } else {
      lines.push(failed(1, p < 9 ? 'Gun' : 'Fall'));
    }
    await post('player-' + p, 'b0', lines);
    await post('player-' + p, 'b0', lines); // a resend changes nothing
  }

  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 900 });
  await page.goto(base + '/console');
  await page.type('#token', TOKEN);
  await page.click('#login button');
  await page.waitForSelector('body[data-ready="funnel"]');
  const funnel = await page.$$eval('#funnel-table tbody tr', (rows) => rows.map((r) => [...r.cells].map((c) => c.textContent)));
  assert.deepEqual(funnel, [['1', '10', '6', '4'], ['2', '6', '2', '6']]);
  assert.match(await page.$eval('#totals', (e) => e.textContent), /10 players/);
  await photo(page, 'funnel');

  await page.click('#tabs button[data-view="level"]');
  await page.waitForSelector('body[data-ready="level"]');
  const causes = await page.$$eval('#level-causes title', (ts) => ts.map((t) => t.textContent).sort());
  assert.deepEqual(causes, ['Fall: deaths 1', 'Gun: deaths 3']);
  assert.equal(await page.$eval('.card[data-card="win rate"] b', (e) => e.textContent), '100.0%');
  await photo(page, 'level');

  for (const view of ['ads', 'retention']) {
    await page.click(`#tabs button[data-view="${view}"]`);
    await page.waitForSelector(`body[data-ready="${view}"]`);
    await photo(page, view);
  }

  await page.click('#tabs button[data-view="config"]');
  await page.waitForSelector('body[data-ready="config"]');
  const row = 'tr[data-key="interstitial_ads_interval"]';
  await page.$eval(row + ' input', (i) => (i.value = ''));
  await page.type(row + ' input', 'seven');
  await page.click(row + ' button');
  await page.waitForFunction(() => document.getElementById('config-status').textContent.includes('expected a whole number'));
  await page.$eval(row + ' input', (i) => (i.value = ''));
  await page.type(row + ' input', '7');
  await page.click(row + ' button');
  await page.waitForFunction(() => document.getElementById('config-status').textContent.startsWith('Saved'));
  await page.waitForFunction(() => document.querySelector('#history-table tbody').textContent.includes('interstitial_ads_interval'));
  await photo(page, 'config');

  // The game's own next fetch, through its settings pointed at this backend.
  const content = process.env.WEBLINE_CONTENT_DIR;
  const settings = JSON.parse(readFileSync(join(content, 'settings/HarbitonAppSettings.json'), 'utf8'));
  settings.remoteConfigUrl = base + '/remote-config';
  settings.analyticsCollectorUrl = base + '/collect';
  writeFileSync(join(dir, 'sdk.json'), JSON.stringify(settings));
  execFileSync(gameBin, ['sim', '--data-dir', join(dir, 'game'), '--seconds', '25'], {
    env: { ...process.env, WEBLINE_SDK_SETTINGS: join(dir, 'sdk.json'), WEBLINE_WORLD_TIME_URL: '' },
    stdio: 'ignore',
  });
  const cache = JSON.parse(readFileSync(join(dir, 'game', 'remote_config_cache.json'), 'utf8'));
  assert.equal(JSON.parse(cache.body).interstitial_ads_interval, 7, JSON.stringify(cache));
});
