// What the browser tests share: puppeteer-core driving the chromium on this machine, or a skip
// (exit code 77, which ctest reports as skipped) that names what is missing.
import { existsSync } from 'node:fs';

export const SKIP = 77;
export const chromium = process.env.CHROMIUM || '/usr/bin/chromium';
// Chromium will not start as root with its sandbox on; everyone else keeps the sandbox.
export const sandboxArgs = process.getuid?.() === 0 ? ['--no-sandbox'] : [];
// No calls home from a closed network: they fail, many at a time, and slow the start.
export const quietArgs = ['--disable-background-networking', '--disable-component-update', '--disable-sync',
  '--no-first-run'];

export async function puppeteerOrSkip() {
  let puppeteer;
  try {
    puppeteer = (await import('puppeteer-core')).default;
  } catch {
    console.log('skipped: puppeteer-core is not installed (scripts/setup.sh runs npm ci in tests/browser)');
    process.exit(SKIP);
  }
  if (!existsSync(chromium)) {
    console.log(`skipped: no browser at ${chromium} (scripts/setup.sh installs chromium)`);
    process.exit(SKIP);
  }
  return puppeteer;
}
