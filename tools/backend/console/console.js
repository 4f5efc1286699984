// The maker's console: figures from the backend's event store, drawn as SVG, and the remote
// configuration editor. The token stays in this tab's session storage and travels only in the
// Authorization header.
'use strict';

const SVG = 'http://www.w3.org/2000/svg';
const COLORS = { started: '#4f8fe0', won: '#5fc28a', stopped: '#e85d5d', accent: '#f2a541', grid: '#2c303b' };
let token = sessionStorage.getItem('weblineConsoleToken') || '';

async function api(path, options = {}) {
  const res = await fetch('/console/api/' + path, {
    ...options,
    headers: { ...(options.headers || {}), Authorization: 'Bearer ' + token, 'Content-Type': 'application/json' },
  });
  const body = await res.json().catch(() => ({}));
  if (!res.ok) throw Object.assign(new Error(body.error || res.statusText), { status: res.status });
  return body;
}

function el(tag, attrs = {}, text) {
  const e = document.createElementNS(SVG, tag);
  for (const [k, v] of Object.entries(attrs)) e.setAttribute(k, v);
  if (text !== undefined) e.textContent = text;
  return e;
}

function cell(tr, value, numeric) {
  const td = document.createElement('td');
  td.textContent = value;
  if (numeric) td.className = 'num';
  tr.appendChild(td);
  return td;
}

function fillTable(id, rows) {
  const body = document.querySelector('#' + id + ' tbody');
  body.replaceChildren();
  for (const r of rows) {
    const tr = document.createElement('tr');
    for (const v of r) cell(tr, v, typeof v === 'number');
    body.appendChild(tr);
  }
}

const pct = (x) => (100 * x).toFixed(1) + '%';

// Grouped bars: series is [{name, color, values}], labels one per group.
function bars(container, labels, series, { height = 260, yLabel = '' } = {}) {
  const w = Math.max(360, Math.min(1150, labels.length * (series.length * 14 + 10) + 60)), h = height, left = 44, bottom = 28;
  const max = Math.max(1, ...series.flatMap((s) => s.values));
  const svg = el('svg', { width: w, height: h, role: 'img' });
  const group = (w - left - 10) / Math.max(1, labels.length), bw = Math.max(2, (group - 4) / series.length);
  for (let i = 0; i <= 4; i++) {
    const y = h - bottom - ((h - bottom - 12) * i) / 4;
    svg.appendChild(el('line', { x1: left, x2: w - 6, y1: y, y2: y, stroke: COLORS.grid }));
    svg.appendChild(el('text', { x: left - 6, y: y + 4, 'text-anchor': 'end' }, Math.round((max * i) / 4)));
  }
  labels.forEach((label, i) => {
    series.forEach((s, k) => {
      const v = s.values[i] || 0, bh = ((h - bottom - 12) * v) / max;
      const r = el('rect', { x: left + i * group + 2 + k * bw, y: h - bottom - bh, width: bw - 1, height: bh, fill: s.color });
      r.appendChild(el('title', {}, `${label}: ${s.name} ${v}`));
      svg.appendChild(r);
    });
    if (labels.length <= 20 || i % 5 === 0)
      svg.appendChild(el('text', { x: left + i * group + group / 2, y: h - 10, 'text-anchor': 'middle' }, label));
  });
  let lx = left + 8;
  for (const s of series) {
    svg.appendChild(el('rect', { x: lx, y: 4, width: 10, height: 10, fill: s.color }));
    svg.appendChild(el('text', { x: lx + 14, y: 13 }, s.name));
    lx += 14 + s.name.length * 7 + 16;
  }
  if (yLabel) svg.appendChild(el('text', { x: w - 8, y: 13, 'text-anchor': 'end' }, yLabel));
  container.replaceChildren(svg);
}

async function showFunnel() {
  const rows = await api('funnel');
  bars(document.getElementById('funnel-chart'), rows.map((r) => String(r.level)), [
    { name: 'started', color: COLORS.started, values: rows.map((r) => r.started) },
    { name: 'won', color: COLORS.won, values: rows.map((r) => r.won) },
    { name: 'stop here', color: COLORS.stopped, values: rows.map((r) => r.stopped) },
  ], { yLabel: 'players' });
  fillTable('funnel-table', rows.map((r) => [r.level, r.started, r.won, r.stopped]));
}

// The level drawn from its own shapes, with a dot per death (world units, y up).
function heat(container, shape, points) {
  const w = 300, h = 480;
  const svg = el('svg', { width: w, height: h, role: 'img' });
  const geo = (shape && shape.geometry) || [];
  let xs = [-6, 6], ys = [0, 12];
  const add = (x, y) => { xs.push(x); ys.push(y); };
  for (const g of geo) {
    const [px, py] = g.position || [0, 0];
    if (g.type === 'polygon') for (const [x, y] of g.points || []) add(px + x, py + y);
    else { const [sx, sy] = g.size || [1, 1]; add(px - sx / 2, py - sy / 2); add(px + sx / 2, py + sy / 2); }
  }
  for (const [x, y] of points) add(x, y);
  const x0 = Math.min(...xs), x1 = Math.max(...xs), y0 = Math.min(...ys), y1 = Math.max(...ys);
  const s = Math.min((w - 20) / (x1 - x0 || 1), (h - 20) / (y1 - y0 || 1));
  const X = (x) => 10 + (x - x0) * s, Y = (y) => h - 10 - (y - y0) * s;
  for (const g of geo) {
    const [px, py] = g.position || [0, 0];
    if (g.type === 'polygon') {
      const pts = (g.points || []).map(([x, y]) => `${X(px + x)},${Y(py + y)}`).join(' ');
      svg.appendChild(el('polygon', { points: pts, fill: '#596070' }));
    } else {
      const [sx, sy] = g.size || [1, 1];
      const r = el('rect', { x: X(px - sx / 2), y: Y(py + sy / 2), width: sx * s, height: sy * s, fill: '#596070' });
      if (g.rotation) r.setAttribute('transform', `rotate(${-g.rotation} ${X(px)} ${Y(py)})`);
      svg.appendChild(r);
    }
  }
  if (shape && shape.hero && shape.hero.position) {
    const [hx, hy] = shape.hero.position;
    svg.appendChild(el('circle', { cx: X(hx), cy: Y(hy), r: 5, fill: COLORS.won }));
  }
  for (const [x, y] of points) svg.appendChild(el('circle', { cx: X(x + 0.5), cy: Y(y + 0.5), r: 6, fill: COLORS.stopped, 'fill-opacity': 0.18 }));
  container.replaceChildren(svg);
}

async function showLevel() {
  const pick = document.getElementById('level-pick');
  if (!pick.options.length)
    for (let i = 1; i <= 60; i++) pick.appendChild(new Option('' + i, '' + i));
  const d = await api('level?n=' + pick.value);
  document.getElementById('level-name').textContent = d.shape ? d.shape.name : '';
  const cards = document.getElementById('level-cards');
  cards.replaceChildren();
  for (const [label, value] of [['plays', d.plays], ['win rate', pct(d.winRate)], ['median time', d.timeMedian.toFixed(0) + ' s'],
    ['90th percentile time', d.timeP90.toFixed(0) + ' s'], ['revives used', d.revives]]) {
    const c = document.createElement('div');
    c.className = 'card';
    c.dataset.card = label;
    const b = document.createElement('b');
    b.textContent = value;
    const s = document.createElement('span');
    s.textContent = label;
    c.append(b, s);
    cards.appendChild(c);
  }
  const causes = Object.entries(d.deaths);
  bars(document.getElementById('level-causes'), causes.map(([k]) => k),
    [{ name: 'deaths', color: COLORS.stopped, values: causes.map(([, v]) => v) }], { height: 240 });
  heat(document.getElementById('level-heat'), d.shape, d.deathPoints);
}

async function showAds() {
  const d = await api('ads');
  fillTable('fill-table', d.fill.map((f) => [f.format, f.requested, f.shown, pct(f.fillRate), pct(f.failureRate)]));
  fillTable('ads-table', d.impressions.map((r) => [r.format, r.placement, r.network, r.impressions, Number(r.revenue.toFixed(4))]));
  bars(document.getElementById('ads-chart'), d.impressions.map((r) => `${r.format}/${r.network}`), [
    { name: 'impressions', color: COLORS.started, values: d.impressions.map((r) => r.impressions) },
  ], { height: 220 });
}

async function showRetention() {
  const rows = await api('retention');
  const day = (n) => new Date(n * 86400000).toISOString().slice(0, 10);
  bars(document.getElementById('retention-chart'), rows.map((r) => day(r.day).slice(5)), [
    { name: 'day 1 %', color: COLORS.won, values: rows.map((r) => Math.round(100 * (r.day1Rate || 0))) },
    { name: 'day 7 %', color: COLORS.accent, values: rows.map((r) => Math.round(100 * (r.day7Rate || 0))) },
  ], { yLabel: '% of the cohort' });
  // A cohort too young to have come back shows a dash.
  const back = (n, rate) => (rate === null ? '—' : `${n} (${pct(rate)})`);
  fillTable('retention-table', rows.map((r) => [day(r.day), r.players, back(r.day1, r.day1Rate), back(r.day7, r.day7Rate)]));
}

async function showConfig() {
  const d = await api('config');
  const body = document.querySelector('#config-table tbody');
  body.replaceChildren();
  for (const k of d.keys) {
    const tr = document.createElement('tr');
    tr.dataset.key = k.key;
    cell(tr, k.key);
    cell(tr, k.type);
    const input = document.createElement('input');
    input.value = k.value === null || k.value === undefined ? '' : String(k.value);
    input.name = k.key;
    cell(tr, '').appendChild(input);
    const save = document.createElement('button');
    save.textContent = 'Save';
    save.addEventListener('click', () => saveConfig(k, input.value));
    cell(tr, '').appendChild(save);
    body.appendChild(tr);
  }
  fillTable('history-table', d.history.map((h) => [new Date(h.atMs).toLocaleString(), h.key, JSON.stringify(h.old), JSON.stringify(h.new)]));
}

function parseTyped(type, text) {
  if (type === 'bool') { if (text === 'true' || text === 'false') return text === 'true'; throw new Error('expected true or false'); }
  if (type === 'integer') { if (/^-?\d+$/.test(text.trim())) return Number(text); throw new Error('expected a whole number'); }
  if (type === 'number') { const n = Number(text); if (text.trim() !== '' && Number.isFinite(n)) return n; throw new Error('expected a number'); }
  return text;
}

async function saveConfig(k, text) {
  const status = document.getElementById('config-status');
  try {
    const value = parseTyped(k.type, text);
    await api('config', { method: 'POST', body: JSON.stringify({ key: k.key, value }) });
    status.className = 'ok';
    status.textContent = `Saved ${k.key} = ${JSON.stringify(value)}`;
    await showConfig();
  } catch (e) {
    status.className = 'error';
    status.textContent = `${k.key}: ${e.message}`;
  }
}

const views = { funnel: showFunnel, level: showLevel, ads: showAds, retention: showRetention, config: showConfig };

async function open(view) {
  document.querySelectorAll('.view').forEach((v) => (v.hidden = v.id !== 'view-' + view));
  document.querySelectorAll('#tabs button').forEach((b) => b.classList.toggle('active', b.dataset.view === view));
  document.body.dataset.view = view;
  await views[view]();
  document.body.dataset.ready = view;
}

async function start() {
  try {
    const t = await api('totals');
    document.getElementById('totals').textContent = `${t.players} players · ${t.events} events · ${t.batches} batches`;
  } catch (e) {
    document.getElementById('login-error').textContent = e.status === 401 ? 'That token was not accepted.' : e.message;
    sessionStorage.removeItem('weblineConsoleToken');
    return;
  }
  sessionStorage.setItem('weblineConsoleToken', token);
  document.getElementById('login').hidden = true;
  document.getElementById('tabs').hidden = false;
  await open('funnel');
}

document.getElementById('login').addEventListener('submit', (e) => {
  e.preventDefault();
  token = document.getElementById('token').value;
  start();
});
document.querySelectorAll('#tabs button').forEach((b) => b.addEventListener('click', () => open(b.dataset.view)));
document.getElementById('level-pick').addEventListener('change', () => open('level'));
if (token) start();
