'use strict';
// Loopback stand-in of the Kelvaro service: REST under /v1 and /v2 and the live-update
// Socket.IO endpoint on one port. State is kept per scope, so tests running in parallel
// never see each other: a base address of http://127.0.0.1:PORT/t/<scope>/ selects scope
// <scope> (the socket takes it from the handshake query "scope"). Without a prefix the
// scope is "default", which holds the demo data of local runs.
//
// Control paths, inside a scope:
//   POST /__control   {path, method?, status?, body?, raw?, delayMs?, times?, drop?, trickleMs?}
//                     one-shot answers; drop: the request is handled as usual, then the
//                     connection is cut before any answer byte; trickleMs: the answer is
//                     written one byte at a time, this many ms apart
//   POST /__state     merges the given object into the scope's state (tokens, records …)
//   GET  /__requests  the requests the scope received, oldest first
//   POST /__reset     forgets the scope
//
// Routes live in routes/*.js; each module exports function (api) and registers its paths
// with api.route(method, path, handler). A path is matched segment by segment after repeated
// slashes are folded; a segment ':name' takes one identifier into ctx.params.name (the first
// one also into ctx.id), so '/v1/kelvaro/shelf/:shelvesId/:kelvaroId' and
// '/v1/kelvaro/shelf/:shelvesId/kelvaro' are both patterns. Exact paths win over patterns.
// A handler gets the request context and returns {status, body} or {status, raw};
// api.ok(data) and api.fail(code, message) build the service's answer shapes.
// Each logged request keeps `path` (folded) and `arrivedPath` (as it arrived, inside the scope).

const http = require('http');
const fs = require('fs');
const path = require('path');
const { Server } = require('socket.io');

const args = process.argv.slice(2);
function arg(name, fallback) {
  const i = args.indexOf(name);
  return i >= 0 && i + 1 < args.length ? args[i + 1] : fallback;
}
const port = Number(arg('--port', process.env.PORT || '0'));
const portFile = arg('--port-file', '');
const withDemo = args.includes('--demo');
const quiet = args.includes('--quiet');

const scopes = new Map();
const seeders = [];

function newScope(name) {
  const state = {
    name,
    overrides: [],
    requests: [],
    tokens: { access: new Set(), refresh: new Map() }, // refresh → access it belongs to
    tokenSerial: 0,
    data: {},
  };
  for (const seed of seeders) seed(state, { demo: withDemo && name === 'default' });
  return state;
}
function scope(name) {
  if (!scopes.has(name)) scopes.set(name, newScope(name));
  return scopes.get(name);
}

const routes = [];
const api = {
  route(method, pattern, handler) {
    routes.push({ method: method.toUpperCase(), pattern, segments: pattern.split('/'), handler });
  },
  seed(fn) {
    seeders.push(fn);
  },
  ok(data, extra = {}) {
    return { status: 200, body: Object.assign({ data, timestamp: Date.now() }, extra) };
  },
  fail(statusCode, message, httpStatus = 200) {
    return { status: httpStatus, body: { statusCode, message, timestamp: Date.now() } };
  },
  // Issues a fresh token pair in a scope.
  issueTokens(state) {
    state.tokenSerial += 1;
    const access = `access-${state.name}-${state.tokenSerial}`;
    const refresh = `refresh-${state.name}-${state.tokenSerial}`;
    state.tokens.access.add(access);
    state.tokens.refresh.set(refresh, access);
    return { access_token: access, refresh_token: refresh };
  },
  bearer(ctx) {
    const h = ctx.headers['authorization'];
    if (typeof h !== 'string' || !h.startsWith('Bearer ')) return null;
    return h.slice('Bearer '.length);
  },
  // 802 unless the request carries a live access token of the scope.
  requireAuth(ctx) {
    const token = api.bearer(ctx);
    if (token === null || !ctx.state.tokens.access.has(token)) {
      return { status: 802, body: { statusCode: 802, message: 'token expired', timestamp: Date.now() } };
    }
    return null;
  },
  // The handler behind requireAuth.
  guarded(handler) {
    return (ctx) => api.requireAuth(ctx) || handler(ctx);
  },
  io: null,
};

for (const file of fs.readdirSync(path.join(__dirname, 'routes')).sort()) {
  if (file.endsWith('.js')) require(path.join(__dirname, 'routes', file))(api);
}

// The identifiers of the pattern's ':name' segments, or null when the path does not fit it.
function matchSegments(segments, parts) {
  if (segments.length !== parts.length) return null;
  const params = {};
  const ids = [];
  for (let i = 0; i < segments.length; i++) {
    const want = segments[i];
    if (want.startsWith(':')) {
      if (!parts[i]) return null;
      let value;
      try { value = decodeURIComponent(parts[i]); } catch { return null; }
      params[want.slice(1)] = value;
      ids.push(value);
    } else if (want !== parts[i]) {
      return null;
    }
  }
  return { params, id: ids.length ? ids[0] : null };
}

function matchRoute(method, p) {
  const exact = routes.find((r) => r.method === method && r.pattern === p);
  if (exact) return { route: exact, id: null, params: {} };
  const parts = p.split('/');
  for (const r of routes) {
    if (r.method !== method || !r.pattern.includes(':')) continue;
    const m = matchSegments(r.segments, parts);
    if (m) return { route: r, id: m.id, params: m.params };
  }
  return null;
}

function send(res, status, payload) {
  // A route that writes its own answer (file bodies, byte ranges, a cut connection).
  if (typeof payload.respond === 'function') return payload.respond(res);
  if (payload.raw !== undefined) {
    res.writeHead(status, { 'Content-Type': 'application/json' });
    res.end(String(payload.raw));
    return;
  }
  const text = JSON.stringify(payload.body === undefined ? {} : payload.body);
  // A route may add response headers of its own (the ETag of an upload part).
  res.writeHead(status, Object.assign({ 'Content-Type': 'application/json; charset=utf-8' }, payload.headers || {}));
  res.end(text);
}

// Writes the answer a byte at a time, so the link never goes quiet for long.
function trickle(res, status, payload, everyMs) {
  const text = Buffer.from(payload.raw !== undefined ? String(payload.raw)
    : JSON.stringify(payload.body === undefined ? {} : payload.body));
  res.writeHead(status, { 'Content-Type': 'application/json', 'Content-Length': text.length });
  let i = 0;
  const timer = setInterval(() => {
    if (res.destroyed || i >= text.length) { clearInterval(timer); res.end(); return; }
    res.write(text.subarray(i, i + 1));
    i += 1;
  }, everyMs);
}

function takeOverride(state, method, p) {
  const i = state.overrides.findIndex(
    (o) => o.path === p && (!o.method || o.method.toUpperCase() === method));
  if (i < 0) return null;
  const o = state.overrides[i];
  o.times -= 1;
  if (o.times <= 0) state.overrides.splice(i, 1);
  return o;
}

async function handle(req, res, rawBody, rawBytes) {
  const url = new URL(req.url, 'http://127.0.0.1');
  let p = url.pathname.replace(/\/{2,}/g, '/');
  let arrivedPath = url.pathname;
  let scopeName = 'default';
  const m = p.match(/^\/t\/([^/]+)(\/.*)?$/);
  if (m) {
    scopeName = decodeURIComponent(m[1]);
    p = m[2] || '/';
    const a = arrivedPath.match(/^\/+t\/+[^/]+(\/.*)?$/);
    arrivedPath = (a && a[1]) || '/';
  }
  const state = scope(scopeName);
  let body = null;
  if (rawBody.length) {
    try { body = JSON.parse(rawBody); } catch { body = undefined; }
  }
  const query = {};
  for (const [k, v] of url.searchParams) {
    if (k in query) query[k] = [].concat(query[k], v); else query[k] = v;
  }

  if (p === '/__control' && req.method === 'POST') {
    const o = Object.assign({ times: 1 }, body || {});
    state.overrides.push(o);
    return send(res, 200, { body: { ok: true } });
  }
  if (p === '/__state' && req.method === 'POST') {
    const b = body || {};
    if (b.tokens) {
      for (const pair of [].concat(b.tokens)) {
        state.tokens.access.add(pair.access_token);
        state.tokens.refresh.set(pair.refresh_token, pair.access_token);
      }
    }
    if (b.expire) {
      for (const t of [].concat(b.expire)) state.tokens.access.delete(t);
    }
    if (b.data) Object.assign(state.data, b.data);
    return send(res, 200, { body: { ok: true } });
  }
  if (p === '/__requests' && req.method === 'GET') {
    return send(res, 200, { body: state.requests });
  }
  if (p === '/__reset' && req.method === 'POST') {
    scopes.delete(scopeName);
    return send(res, 200, { body: { ok: true } });
  }

  const record = {
    method: req.method, path: p, arrivedPath, query, headers: req.headers,
    body: body === undefined ? null : body, raw: rawBody, at: Date.now(),
  };
  state.requests.push(record);
  if (!quiet) console.log(`${scopeName} ${req.method} ${p}`);

  const ctx = { state, method: req.method, path: p, query, headers: req.headers, body, rawBody, rawBytes, api };
  const o = takeOverride(state, req.method, p);
  let answer = send;
  if (o) {
    if (o.delayMs) await new Promise((r) => setTimeout(r, o.delayMs));
    if (o.drop) answer = () => req.socket.destroy();
    else if (o.trickleMs) answer = (r, status, payload) => trickle(r, status, payload, o.trickleMs);
    if (o.raw !== undefined || o.body !== undefined || o.status !== undefined) {
      return answer(res, o.status || 200, o.raw !== undefined ? { raw: o.raw } : { body: o.body });
    }
  }
  const found = matchRoute(req.method, p);
  if (!found) {
    return answer(res, 404, { body: { statusCode: 404, message: 'not found', timestamp: Date.now() } });
  }
  ctx.id = found.id;
  ctx.params = found.params;
  let out;
  try {
    out = await found.route.handler(ctx);
  } catch (e) {
    console.error(e);
    return answer(res, 500, { body: { statusCode: 500, message: String(e), timestamp: Date.now() } });
  }
  if (!out) out = api.ok(null);
  answer(res, out.status || 200, out);
}

const server = http.createServer((req, res) => {
  const chunks = [];
  req.on('data', (c) => chunks.push(c));
  req.on('end', () => {
    const bytes = Buffer.concat(chunks);
    handle(req, res, bytes.toString('utf8'), bytes).catch((e) => {
      console.error(e);
      try { send(res, 500, { body: { statusCode: 500, message: String(e) } }); } catch { /* gone */ }
    });
  });
});

const io = new Server(server, { path: '/socket.io/', serveClient: false, cors: { origin: '*' } });
api.io = io;
io.on('connection', (socket) => {
  const scopeName = String(socket.handshake.query.scope || 'default');
  socket.data.scope = scope(scopeName);
  socket.join(`scope:${scopeName}`);
  for (const h of socketHandlers) h(socket, socket.data.scope);
});
const socketHandlers = [];
api.onSocket = (fn) => socketHandlers.push(fn);
for (const file of fs.readdirSync(path.join(__dirname, 'routes')).sort()) {
  if (!file.endsWith('.js')) continue;
  const mod = require(path.join(__dirname, 'routes', file));
  if (typeof mod.socket === 'function') mod.socket(api);
}

server.listen(port, '127.0.0.1', () => {
  const actual = server.address().port;
  if (portFile) {
    fs.writeFileSync(portFile + '.tmp', String(actual));
    fs.renameSync(portFile + '.tmp', portFile);
  }
  console.log(`stand-in service on http://127.0.0.1:${actual}/`);
});

function stop() {
  io.close();
  server.close(() => process.exit(0));
  setTimeout(() => process.exit(0), 500).unref();
}
process.on('SIGTERM', stop);
process.on('SIGINT', stop);
