'use strict';
// Live-update socket: the join and leave exchange, a control path that pushes any event
// to the joined clients of a scope, and test events that make the server echo, ask for an
// acknowledgement, push packed payloads, hang up, drop the link or fall silent.
//
// A second Socket.IO server with short ping timings (for the heartbeat tests) and a TCP
// port that accepts and never answers (for the connection time-out) listen on their own
// loopback ports, reported by GET /__socket/ports.
//
// Control paths, inside a scope:
//   GET  /__socket/log    what the scope's sockets received (connect, join, leave), oldest first
//   GET  /__socket/ports  {fast, silent}
//   POST /__socket/emit   {event, args} or {event, message, framing?, as?}: to every joined socket;
//                         {event, rawArg}: the argument's text goes into the packet unchanged,
//                         for texts JSON.stringify cannot make (nesting past its stack)
//   POST /__state {data: {socketJoinReplies: [ … ]}}  the next join replies, in order

const http = require('http');
const net = require('net');
const zlib = require('zlib');
const { Server } = require('socket.io');

const ports = { fast: 0, silent: 0 };

function logOf(state) {
  if (!state.data.socketLog) state.data.socketLog = [];
  return state.data.socketLog;
}

// framing: zlib (default), gzip, raw (deflate without header), none, truncated, bomb
// (inflates past 64 MiB); as: buffer (binary attachment, default) or array (byte values).
function pack(message, framing, as) {
  const text = typeof message === 'string' ? message : JSON.stringify(message);
  let bytes;
  switch (framing) {
    case 'gzip': bytes = zlib.gzipSync(text); break;
    case 'raw': bytes = zlib.deflateRawSync(text); break;
    case 'none': bytes = Buffer.from(text); break;
    case 'truncated': { const z = zlib.deflateSync(text); bytes = z.subarray(0, z.length - 6); break; }
    case 'bomb': bytes = zlib.deflateSync(Buffer.alloc(64 * 1024 * 1024 + 1024, 0x20)); break;
    default: bytes = zlib.deflateSync(text);
  }
  return as === 'array' ? Array.from(bytes) : bytes;
}

function payloadOf(body) {
  if (Array.isArray(body.args)) return body.args;
  if (body.message !== undefined) return [pack(body.message, body.framing, body.as)];
  return [];
}

function accepted(reply) {
  return reply && typeof reply === 'object' && (reply.code === undefined || reply.code === null || reply.code === 0);
}

// Events any test socket may use, on either server.
function testEvents(socket) {
  let pongs = 0;
  socket.conn.on('packet', (p) => { if (p.type === 'pong') pongs += 1; });

  socket.on('echo', (...args) => {
    const ack = typeof args[args.length - 1] === 'function' ? args.pop() : null;
    if (ack) ack(...args);
  });
  socket.on('handshake', (ack) => {
    if (typeof ack === 'function') ack({ headers: socket.handshake.headers, query: socket.handshake.query });
  });
  // The server asks the client for an acknowledgement and reports what came back.
  socket.on('ask', (event, payload) => {
    socket.emit(event, payload, (...reply) => socket.emit('asked', ...reply));
  });
  socket.on('push', (event, ...args) => socket.emit(event, ...args));
  socket.on('push_packed', (request) => socket.emit(request.event, ...payloadOf(request)));
  socket.on('bye', () => socket.disconnect(true));
  socket.on('drop', () => socket.conn.close());
  // Stops the heartbeat of this link: the server neither pings nor times the client out.
  socket.on('go_silent', () => {
    const conn = socket.conn;
    clearTimeout(conn.pingIntervalTimer);
    clearTimeout(conn.pingTimeoutTimer);
    conn.pingIntervalTimer = null;
    conn.pingTimeoutTimer = null;
    conn.schedulePing = () => {};
    conn.resetPingTimeout = () => {};
  });
  socket.on('pongs', (ack) => { if (typeof ack === 'function') ack(pongs); });
}

module.exports = function (api) {
  // Other routes send live messages in the same packed form.
  api.packMessage = pack;
  api.route('GET', '/__socket/log', (ctx) => ({ status: 200, body: logOf(ctx.state) }));
  api.route('GET', '/__socket/ports', () => ({ status: 200, body: ports }));
  api.route('POST', '/__socket/emit', (ctx) => {
    const body = ctx.body || {};
    if (typeof body.event !== 'string') return api.fail(400, 'event missing', 400);
    const room = `joined:${ctx.state.name}`;
    const count = api.io.sockets.adapter.rooms.get(room)?.size || 0;
    if (typeof body.rawArg === 'string') {
      // A Socket.IO event packet written by hand: type 2, then the argument list.
      const packet = `2[${JSON.stringify(body.event)},${body.rawArg}]`;
      for (const id of api.io.sockets.adapter.rooms.get(room) || []) {
        api.io.sockets.sockets.get(id)?.conn.write(packet);
      }
      return { status: 200, body: { count } };
    }
    api.io.to(room).emit(body.event, ...payloadOf(body));
    return { status: 200, body: { count } };
  });
};

module.exports.socket = function (api) {
  // Refuses the namespace when the handshake asks for it, to exercise connect_error.
  api.io.use((socket, next) => {
    if (socket.handshake.query.refuse) return next(new Error(String(socket.handshake.query.refuse)));
    next();
  });

  api.onSocket((socket, state) => {
    logOf(state).push({ event: 'connect', version: socket.handshake.headers.version ?? null });
    testEvents(socket);
    socket.on('join', (payload) => {
      logOf(state).push({ event: 'join', payload: payload ?? null });
      let reply;
      const scripted = state.data.socketJoinReplies;
      if (Array.isArray(scripted) && scripted.length > 0) {
        reply = scripted.shift();
      } else {
        const token = payload && payload.token;
        reply = typeof token === 'string' && state.tokens.access.has(token) ? {} : { code: 401 };
      }
      if (accepted(reply)) socket.join(`joined:${state.name}`);
      else socket.leave(`joined:${state.name}`);
      socket.emit('join_result', reply);
    });
    socket.on('leave', (payload) => {
      logOf(state).push({ event: 'leave', payload: payload ?? null });
      socket.leave(`joined:${state.name}`);
      socket.emit('leave_result', {});
    });
    socket.on('disconnect', (reason) => logOf(state).push({ event: 'disconnect', reason }));
  });

  const fastHttp = http.createServer();
  const fast = new Server(fastHttp, { serveClient: false, pingInterval: 300, pingTimeout: 1500 });
  fast.on('connection', (socket) => testEvents(socket));
  fastHttp.listen(0, '127.0.0.1', () => { ports.fast = fastHttp.address().port; });

  const held = new Set();
  const silent = net.createServer((conn) => {
    held.add(conn);
    conn.on('close', () => held.delete(conn));
    conn.on('error', () => {});
  });
  silent.listen(0, '127.0.0.1', () => { ports.silent = silent.address().port; });
};
