'use strict';
// The remote console's page. Everything it shows comes over one WebSocket from the game: the
// registry with live values, the log ring, the performance monitors. Every edit goes back as a
// request the game applies on its next frame.

const $ = (id) => document.getElementById(id);
const el = (tag, className, text) => {
  const e = document.createElement(tag);
  if (className) e.className = className;
  if (text !== undefined) e.textContent = text;
  return e;
};

// ---- connection -------------------------------------------------------------------------------
// The address is /<token>/; the socket is /<token>/ws on the same server.
const socketUrl = (location.protocol === 'https:' ? 'wss://' : 'ws://') + location.host + location.pathname.replace(/\/?$/, '/') + 'ws';
let socket = null;
let nextId = 1;
const pending = new Map();  // id -> resolve
let everConnected = false;

function connect() {
  socket = new WebSocket(socketUrl);
  socket.onopen = () => {
    everConnected = true;
    setStatus('connected', 'Connected to the game');
    $('lost').classList.add('hidden');
  };
  socket.onmessage = (event) => {
    let message;
    try { message = JSON.parse(event.data); } catch (e) { return; }
    handle(message);
  };
  socket.onclose = () => {
    for (const resolve of pending.values()) resolve({ ok: false, error: 'the connection closed' });
    pending.clear();
    setStatus('lost', everConnected ? 'Lost the game' : 'Cannot reach the game');
    $('lost').classList.remove('hidden');
    setTimeout(connect, 1000);
  };
}

function setStatus(kind, text) {
  const s = $('status');
  s.className = 'status ' + kind;
  s.textContent = text;
  document.body.dataset.connection = kind;
}

function request(op, fields = {}) {
  return new Promise((resolve) => {
    if (!socket || socket.readyState !== WebSocket.OPEN) {
      resolve({ ok: false, error: 'not connected' });
      return;
    }
    const id = nextId++;
    pending.set(id, resolve);
    socket.send(JSON.stringify(Object.assign({ id, op }, fields)));
  });
}

function toast(text) {
  const t = $('toast');
  t.textContent = text;
  t.classList.remove('hidden');
  clearTimeout(toast.timer);
  toast.timer = setTimeout(() => t.classList.add('hidden'), 4000);
}

function handle(m) {
  switch (m.type) {
    case 'hello':
      document.title = m.game + ' remote console';
      buildProperties(m.groups);
      showSystemInfo(m.systemInfo);
      $('screenshot-button').disabled = !m.screenshots;
      $('screenshot-button').title = m.screenshots ? 'The next rendered frame as PNG' : 'This run does not render';
      resetLogs();
      loadPresets();
      break;
    case 'items': buildProperties(m.groups); break;
    case 'values': for (const [index, value] of m.changes) showValue(index, value); break;
    case 'logs': addLogs(m); break;
    case 'perf': addPerformance(m); break;
    case 'reply': {
      const resolve = pending.get(m.id);
      pending.delete(m.id);
      if (resolve) resolve(m);
      break;
    }
    case 'error': toast('The game refused a message: ' + m.error); break;
  }
}

// ---- tabs -------------------------------------------------------------------------------------
for (const tab of document.querySelectorAll('.tab')) {
  tab.addEventListener('click', () => {
    for (const t of document.querySelectorAll('.tab')) t.classList.toggle('selected', t === tab);
    for (const p of document.querySelectorAll('.panel')) p.classList.toggle('hidden', p.id !== tab.dataset.tab);
    if (tab.dataset.tab === 'performance') drawPerformance();
  });
}

// ---- properties -------------------------------------------------------------------------------
// One entry per registry item, in the game's order: the value stream refers to items by index.
let items = [];

const nicify = (name) => name.replace(/([^A-Z])([A-Z])/g, '$1 $2');

function send(item, value) {
  request('set', { group: item.group, item: item.name, value }).then((r) => {
    if (!r.ok) toast(item.name + ': ' + r.error);
    else if (r.value !== undefined) item.show(r.value, true);
  });
}

// An editor a user is typing in keeps what they type until they leave it.
const busy = (input) => document.activeElement === input;

function numberEditor(item, editor) {
  const isInt = item.type === 'int';
  const number = el('input');
  number.type = 'number';
  number.step = item.range && item.range[2] > 0 ? item.range[2] : (isInt ? 1 : 'any');
  let slider = null;
  if (item.range) {
    number.min = item.range[0];
    number.max = item.range[1];
    slider = el('input');
    slider.type = 'range';
    slider.min = item.range[0];
    slider.max = item.range[1];
    slider.step = item.range[2] > 0 ? item.range[2] : (isInt ? 1 : (item.range[1] - item.range[0]) / 1000);
    slider.addEventListener('input', () => send(item, Number(slider.value)));
  }
  number.addEventListener('change', () => {
    if (number.value === '' || !Number.isFinite(Number(number.value))) return;
    send(item, isInt ? Math.round(Number(number.value)) : Number(number.value));
  });
  editor.append(number);
  if (slider) editor.append(slider);
  item.inputs = slider ? [number, slider] : [number];
  item.show = (v, force) => {
    if (v === null) return;
    if (force || !busy(number)) number.value = isInt ? v : Number(v.toPrecision(7));
    if (slider && (force || !busy(slider))) slider.value = v;
  };
}

function vectorEditor(item, editor, count) {
  const inputs = [];
  for (let i = 0; i < count; i++) {
    const input = el('input');
    input.type = 'number';
    input.step = 'any';
    input.title = 'xyzw'[i];
    input.addEventListener('change', () => {
      const values = inputs.map((x) => Number(x.value));
      if (values.every(Number.isFinite)) send(item, values);
    });
    inputs.push(input);
    editor.append(input);
  }
  item.inputs = inputs;
  item.show = (v, force) => {
    if (!Array.isArray(v)) return;
    inputs.forEach((input, i) => { if (force || !busy(input)) input.value = v[i] === null ? '' : Number(v[i].toPrecision(7)); });
  };
}

const toHex = (c) => '#' + c.slice(0, 3).map((x) => Math.round(Math.min(1, Math.max(0, x)) * 255).toString(16).padStart(2, '0')).join('');
const fromHex = (hex) => [1, 3, 5].map((i) => parseInt(hex.substr(i, 2), 16) / 255);

function colorEditor(item, editor) {
  const picker = el('input');
  picker.type = 'color';
  const alpha = el('input');
  alpha.type = 'range';
  alpha.min = 0; alpha.max = 1; alpha.step = 0.01;
  alpha.title = 'alpha';
  const text = el('span', 'dim');
  const commit = () => send(item, fromHex(picker.value).concat([Number(alpha.value)]));
  picker.addEventListener('input', commit);
  alpha.addEventListener('input', commit);
  editor.append(picker, el('span', 'dim', 'alpha'), alpha, text);
  item.inputs = [picker, alpha];
  item.show = (v, force) => {
    if (!Array.isArray(v)) return;
    if (force || !busy(picker)) picker.value = toHex(v);
    if (force || !busy(alpha)) alpha.value = v[3];
    text.textContent = v.map((x) => (x === null ? '?' : x.toFixed(2))).join(', ');
  };
}

// Joystick and zoom controls spring back to rest when let go, as their in-game widgets do.
function joystickEditor(item, editor) {
  const pad = el('div', 'pad');
  const knob = el('div', 'knob');
  pad.append(knob);
  const readout = el('span', 'dim');
  editor.append(pad, readout);
  let dragging = false;
  let lastSent = 0;
  const place = (x, y) => {
    knob.style.left = (34 + x * 34) + 'px';
    knob.style.top = (34 - y * 34) + 'px';
    readout.textContent = x.toFixed(2) + ', ' + y.toFixed(2);
  };
  const move = (event) => {
    const box = pad.getBoundingClientRect();
    let x = ((event.clientX - box.left) / box.width) * 2 - 1;
    let y = -(((event.clientY - box.top) / box.height) * 2 - 1);
    const length = Math.hypot(x, y);
    if (length > 1) { x /= length; y /= length; }
    place(x, y);
    const now = performance.now();
    if (now - lastSent > 50) { lastSent = now; send(item, [x, y]); }
  };
  pad.addEventListener('pointerdown', (e) => { if (item.readOnly) return; dragging = true; pad.setPointerCapture(e.pointerId); move(e); });
  pad.addEventListener('pointermove', (e) => { if (dragging) move(e); });
  const release = () => { if (!dragging) return; dragging = false; place(0, 0); send(item, [0, 0]); };
  pad.addEventListener('pointerup', release);
  pad.addEventListener('pointercancel', release);
  item.inputs = [];
  item.show = (v) => { if (!dragging && Array.isArray(v)) place(v[0] || 0, v[1] || 0); };
}

function zoomEditor(item, editor) {
  const slider = el('input');
  slider.type = 'range';
  slider.min = -1; slider.max = 1; slider.step = 0.01; slider.value = 0;
  const readout = el('span', 'dim');
  slider.addEventListener('input', () => send(item, Number(slider.value)));
  const release = () => { slider.value = 0; send(item, 0); };
  slider.addEventListener('pointerup', release);
  slider.addEventListener('keyup', release);
  editor.append(slider, readout);
  item.inputs = [slider];
  item.show = (v) => { if (v !== null) readout.textContent = Number(v).toFixed(2); };
}

function buildEditor(item, editor) {
  switch (item.type) {
    case 'int': case 'float': numberEditor(item, editor); break;
    case 'bool': {
      const box = el('input');
      box.type = 'checkbox';
      box.addEventListener('change', () => send(item, box.checked));
      editor.append(box);
      item.inputs = [box];
      item.show = (v) => { if (typeof v === 'boolean') box.checked = v; };
      break;
    }
    case 'text': {
      const input = el('input');
      input.type = 'text';
      input.addEventListener('change', () => send(item, input.value));
      editor.append(input);
      item.inputs = [input];
      item.show = (v, force) => { if (typeof v === 'string' && (force || !busy(input))) input.value = v; };
      break;
    }
    case 'color': colorEditor(item, editor); break;
    case 'vector2': vectorEditor(item, editor, 2); break;
    case 'vector3': vectorEditor(item, editor, 3); break;
    case 'joystick': joystickEditor(item, editor); break;
    case 'zoom': zoomEditor(item, editor); break;
    case 'action': {
      const button = el('button', '', nicify(item.name));
      button.type = 'button';
      button.addEventListener('click', () => request('invoke', { group: item.group, item: item.name }).then((r) => {
        toast(r.ok ? 'Ran ' + item.name : item.name + ': ' + r.error);
      }));
      editor.append(button);
      item.inputs = [button];
      item.show = () => {};
      break;
    }
    default:
      editor.append(el('span', 'dim', '(no editor for this type)'));
      item.inputs = [];
      item.show = () => {};
  }
  if (item.readOnly) for (const input of item.inputs) input.disabled = true;
}

function buildProperties(groups) {
  const root = $('groups');
  const open = new Set([...root.querySelectorAll('details')].filter((d) => d.open).map((d) => d.dataset.group));
  const first = root.children.length === 0;
  root.textContent = '';
  items = [];
  for (const group of groups) {
    const details = el('details', 'group');
    details.dataset.group = group.name;
    details.open = first || open.has(group.name);
    details.append(el('summary', '', group.name === '' ? 'Ungrouped' : group.name));
    for (const entry of group.items) {
      const item = { group: group.name, name: entry.name, type: entry.type, readOnly: entry.readOnly, range: entry.range };
      const row = el('div', 'item' + (entry.readOnly ? ' read-only' : ''));
      row.dataset.group = group.name;
      row.dataset.item = entry.name;
      row.dataset.type = entry.type;
      const label = el('span', 'name', nicify(entry.name));
      label.title = entry.name + ' (' + entry.type + (entry.readOnly ? ', read-only' : '') + (entry.static ? ', static' : '') + ')';
      const editor = el('div', 'editor');
      row.append(label, editor);
      buildEditor(item, editor);
      item.row = row;
      row.dataset.value = JSON.stringify(entry.value);
      item.show(entry.value, true);
      row.classList.toggle('no-target', entry.value === null && entry.type !== 'action');
      details.append(row);
      items.push(item);
    }
    root.append(details);
  }
  filterProperties();
}

function showValue(index, value) {
  const item = items[index];
  if (!item) return;
  item.show(value, false);
  item.row.dataset.value = JSON.stringify(value);
}

function filterProperties() {
  const text = $('property-filter').value.toLowerCase();
  for (const item of items) {
    item.row.classList.toggle('hidden', text !== '' && !(item.group + ' ' + item.name).toLowerCase().includes(text));
  }
}
$('property-filter').addEventListener('input', filterProperties);
$('show-in-game').addEventListener('change', (e) => {
  request('console', { open: e.target.checked }).then((r) => { if (!r.ok) toast(r.error); });
});

// ---- performance ------------------------------------------------------------------------------
const kHistory = 300;
const frameMs = [];
const fpsHistory = [];
const ramHistory = [];
let spectrum = [];

function push(list, value, max = kHistory) {
  list.push(value);
  if (list.length > max) list.splice(0, list.length - max);
}

function addPerformance(m) {
  for (const ms of m.frameMs) push(frameMs, ms);
  if (m.frameMs.length) $('frame-ms').textContent = m.frameMs[m.frameMs.length - 1].toFixed(2) + ' ms';
  if (m.fps) {
    $('fps-current').textContent = m.fps.current;
    $('fps-avg').textContent = m.fps.avg;
    $('fps-low1').textContent = m.fps.low1;
    $('fps-low01').textContent = m.fps.low01;
    push(fpsHistory, m.fps);
  }
  if (m.memory) {
    $('ram-allocated').textContent = m.memory.allocated.toFixed(1) + ' MiB';
    $('ram-reserved').textContent = m.memory.reserved.toFixed(1) + ' MiB';
    $('ram-resident').textContent = m.memory.resident.toFixed(1) + ' MiB';
    push(ramHistory, m.memory);
  }
  if (m.audio) {
    $('audio-db').textContent = m.audio.db === null ? 'silent' : m.audio.db.toFixed(1) + ' dB';
    spectrum = m.audio.spectrum;
  }
  document.body.dataset.frame = m.frame;
  document.body.dataset.timeScale = m.timeScale;
  if (!$('performance').classList.contains('hidden')) drawPerformance();
}

function context(id) {
  const canvas = $(id);
  const g = canvas.getContext('2d');
  g.clearRect(0, 0, canvas.width, canvas.height);
  return [g, canvas.width, canvas.height];
}

function line(g, values, w, h, max, color) {
  g.strokeStyle = color;
  g.lineWidth = 1.5;
  g.beginPath();
  values.forEach((v, i) => {
    const x = (i / (kHistory - 1)) * w;
    const y = h - Math.min(1, v / max) * (h - 4) - 2;
    if (i === 0) g.moveTo(x, y); else g.lineTo(x, y);
  });
  g.stroke();
}

function guide(g, w, h, value, max, text) {
  const y = h - Math.min(1, value / max) * (h - 4) - 2;
  g.strokeStyle = '#3b4256';
  g.setLineDash([4, 4]);
  g.beginPath(); g.moveTo(0, y); g.lineTo(w, y); g.stroke();
  g.setLineDash([]);
  g.fillStyle = '#9ea9bf';
  g.font = '11px sans-serif';
  g.fillText(text, 4, y - 3);
}

function drawPerformance() {
  {
    const [g, w, h] = context('frame-graph');
    const max = Math.max(20, ...frameMs) * 1.1;
    guide(g, w, h, 1000 / 60, max, '16.7 ms');
    guide(g, w, h, 1000 / 30, max, '33.3 ms');
    line(g, frameMs, w, h, max, '#42b8f5');
    $('frame-graph').dataset.frames = frameMs.length;
  }
  {
    const [g, w, h] = context('fps-graph');
    const max = Math.max(70, ...fpsHistory.map((f) => f.current)) * 1.1;
    guide(g, w, h, 60, max, '60 fps');
    line(g, fpsHistory.map((f) => f.current), w, h, max, '#76d43a');
    line(g, fpsHistory.map((f) => f.low1), w, h, max, '#f3e800');
    line(g, fpsHistory.map((f) => f.low01), w, h, max, '#ef5b4f');
  }
  {
    const [g, w, h] = context('ram-graph');
    const max = Math.max(1, ...ramHistory.map((r) => Math.max(r.reserved, r.resident))) * 1.1;
    line(g, ramHistory.map((r) => r.allocated), w, h, max, '#ffbe3c');
    line(g, ramHistory.map((r) => r.reserved), w, h, max, '#cd54e5');
    line(g, ramHistory.map((r) => r.resident), w, h, max, '#4da6ff');
  }
  {
    const [g, w, h] = context('audio-graph');
    const bar = w / Math.max(1, spectrum.length);
    g.fillStyle = '#edf1f7';
    spectrum.forEach((v, i) => {
      // Spectrum magnitudes are small; a log scale shows the quiet bins too.
      const level = Math.max(0, Math.min(1, (20 * Math.log10(Math.max(v, 1e-6)) + 80) / 80));
      g.fillRect(i * bar + 1, h - level * h, Math.max(1, bar - 2), level * h);
    });
  }
}

function loadPresets() {
  request('complete', { line: 'overlay preset ' }).then((r) => {
    const select = $('overlay-preset');
    select.textContent = '';
    select.append(el('option', '', '(choose)'));
    for (const name of r.candidates || []) {
      const option = el('option', '', name);
      option.value = name;
      select.append(option);
    }
  });
}
$('overlay-preset').addEventListener('change', (e) => {
  if (!e.target.value) return;
  runCommand('overlay preset ' + e.target.value);
});
$('overlay-pin').addEventListener('change', (e) => {
  request('pin', { pin: e.target.checked }).then((r) => { if (!r.ok) toast(r.error); });
});

// ---- logs -------------------------------------------------------------------------------------
const kMaxEntries = 5000;
let entries = [];
let selectedSeq = null;
let dropped = 0;

function resetLogs() {
  entries = [];
  dropped = 0;
  selectedSeq = null;
  $('log-detail').classList.add('hidden');
  renderLogs();
}

function addLogs(m) {
  for (const e of m.entries) entries.push(e);
  if (entries.length > kMaxEntries) entries.splice(0, entries.length - kMaxEntries);
  dropped += m.dropped;
  for (const kind of ['info', 'warning', 'error']) $('count-' + kind).textContent = m.counts[kind];
  $('log-dropped').textContent = dropped ? dropped + ' lines came faster than the page read them and are not shown' : '';
  renderLogs();
}

function visibleSeverities() {
  const on = new Set();
  for (const box of document.querySelectorAll('[data-severity]')) if (box.checked) on.add(box.dataset.severity);
  return on;
}

function renderLogs() {
  const list = $('log-list');
  const follow = $('log-follow').checked;
  const on = visibleSeverities();
  const search = $('log-search').value.toLowerCase();
  const collapse = $('log-collapse').checked;
  const rows = [];
  const byText = new Map();
  for (const e of entries) {
    if (!on.has(e.type)) continue;
    if (search && !e.text.toLowerCase().includes(search)) continue;
    if (collapse) {
      const key = e.type + '\u0000' + e.text;
      const row = byText.get(key);
      if (row) { row.count++; row.last = e; continue; }
      const fresh = { entry: e, count: 1, last: e };
      byText.set(key, fresh);
      rows.push(fresh);
    } else {
      rows.push({ entry: e, count: 1, last: e });
    }
  }
  const fragment = document.createDocumentFragment();
  for (const row of rows) {
    const li = el('li', row.entry.type, row.entry.text.split('\n')[0]);
    li.dataset.seq = row.entry.seq;
    if (row.count > 1) li.append(el('span', 'repeat', '×' + row.count));
    if (row.entry.seq === selectedSeq) li.classList.add('selected');
    li.addEventListener('click', () => showDetail(row.entry, row.count));
    fragment.append(li);
  }
  list.textContent = '';
  list.append(fragment);
  if (follow) list.scrollTop = list.scrollHeight;
}

function showDetail(e, count) {
  selectedSeq = e.seq;
  const detail = $('log-detail');
  detail.classList.remove('hidden');
  detail.textContent = e.type.toUpperCase() + '  #' + e.seq + '\nframe ' + e.frame + ', ' + e.time.toFixed(3) + ' s after start' +
    (count > 1 ? '\nshown once for ' + count + ' repeats' : '') + '\n\n' + e.text;
  for (const li of $('log-list').children) li.classList.toggle('selected', Number(li.dataset.seq) === e.seq);
}

for (const box of document.querySelectorAll('[data-severity]')) box.addEventListener('change', renderLogs);
$('log-search').addEventListener('input', renderLogs);
$('log-collapse').addEventListener('change', renderLogs);

// The command line: Return runs, Tab completes, Up and Down walk the history (newest first).
const history = [];
let historyIndex = -1;
let draft = '';

function runCommand(line) {
  return request('command', { line }).then((r) => {
    if (r.ok === false && r.error) toast(r.error);
    return r;
  });
}

$('command-form').addEventListener('submit', (e) => {
  e.preventDefault();
  const input = $('command-line');
  const line = input.value.trim();
  if (!line) return;
  if (history[history.length - 1] !== line) history.push(line);
  historyIndex = -1;
  input.value = '';
  $('completions').textContent = '';
  $('log-follow').checked = true;
  runCommand(line);
});

$('command-line').addEventListener('keydown', (e) => {
  const input = e.target;
  if (e.key === 'Tab') {
    e.preventDefault();
    request('complete', { line: input.value }).then((r) => {
      if (!r.ok) return;
      input.value = r.line;
      $('completions').textContent = r.candidates.length > 1 ? r.candidates.join('   ') : '';
    });
  } else if (e.key === 'ArrowUp' || e.key === 'ArrowDown') {
    if (!history.length) return;
    e.preventDefault();
    if (historyIndex === -1) draft = input.value;
    historyIndex += e.key === 'ArrowUp' ? 1 : -1;
    historyIndex = Math.max(-1, Math.min(history.length - 1, historyIndex));
    input.value = historyIndex === -1 ? draft : history[history.length - 1 - historyIndex];
  }
});

// ---- system info, screenshot, bug report -----------------------------------------------------
function showSystemInfo(lines) {
  const list = $('system-lines');
  list.textContent = '';
  for (const line of lines) list.append(el('li', line.header ? 'header' : '', line.text));
  list.append(el('li', 'header', 'This page'));
  list.append(el('li', '', 'Address : ' + location.origin + location.pathname));
}

const bytesOf = (base64) => Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));

$('screenshot-button').addEventListener('click', () => {
  toast('Waiting for the next frame…');
  request('screenshot').then((r) => {
    if (!r.ok) { toast('Screenshot: ' + r.error); return; }
    const url = URL.createObjectURL(new Blob([bytesOf(r.png)], { type: 'image/png' }));
    $('shot-image').src = url;
    $('shot-download').href = url;
    $('shot-download').download = 'tidebreak-frame-' + r.frame + '.png';
    $('shot-caption').textContent = 'Frame ' + r.frame + ' (' + r.width + '×' + r.height + ')';
    $('shot').classList.remove('hidden');
    toast('Screenshot of frame ' + r.frame);
  });
});
$('shot-close').addEventListener('click', () => $('shot').classList.add('hidden'));

$('bugreport-button').addEventListener('click', () => {
  toast('Writing a bug report…');
  request('bugreport').then((r) => {
    if (!r.ok) { toast('Bug report: ' + r.error); return; }
    const link = el('a');
    link.href = URL.createObjectURL(new Blob([bytesOf(r.data)], { type: 'application/x-tar' }));
    link.download = r.name;
    document.body.append(link);
    link.click();
    link.remove();
    toast('Bug report ' + r.name + ' downloaded');
  });
});

connect();
