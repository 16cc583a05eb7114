'use strict';
// Start-up data: plain file downloads with byte ranges (packs, the application archive)
// and the province list. The version check answer itself lives in 00-core; a test sets it
// with /__state {data: {version: {...}}}.
//
// Files are served from a folder the test names with
//   /__state {data: {updates: {folder, cut?, ignoreRange?, wrongStart?}}}
// where, per file name:
//   cut:         {name: {after: N, times: T}}  the next T bodies from byte 0 stop after N bytes (connection dropped)
//   ignoreRange: {name: T}                     the next T ranged requests are answered 200 with the whole file
//   wrongStart:  {name: T}                     the next T ranged requests are answered 206 from byte 0
//   stall:       {name: {after: N, times: T}}  the next T bodies stop after N bytes, the connection left open
//   trickle:     {name: {chunk: N, everyMs: M}} bodies come N bytes at a time, one piece every M ms
//   noLength:    {name: T}                     the next T HEAD answers carry no content-length

const crypto = require('crypto');
const fs = require('fs');
const path = require('path');

const defaultPlaces = [
  { _id: 'p-tehran', name: 'تهران' },
  { _id: 'p-isfahan', name: 'اصفهان', province_ref: null },
  { _id: 'c-tehran', name: 'تهران', province_ref: 'p-tehran' },
  { _id: 'c-shemiran', name: 'شمیرانات', province_ref: 'p-tehran' },
  { _id: 'c-kashan', name: 'کاشان', province_ref: 'p-isfahan' },
];

function take(counters, name) {
  if (!counters || !counters[name]) return false;
  counters[name] -= 1;
  return true;
}

module.exports = function (api) {
  api.route('GET', '/v1/province', (ctx) => api.ok(ctx.state.data.provinces || defaultPlaces));

  function serve(ctx) {
    const u = ctx.state.data.updates || {};
    const name = ctx.id;
    const missing = () => api.fail(404, 'no such file', 404);
    if (!u.folder || name !== path.basename(name) || name === '.' || name === '..') return missing();
    const file = path.join(u.folder, name);
    if (!fs.existsSync(file) || !fs.statSync(file).isFile()) return missing();
    const bytes = fs.readFileSync(file);
    const total = bytes.length;
    const etag = '"' + crypto.createHash('sha1').update(bytes).digest('hex') + '"';

    let start = 0;
    let end = total - 1;
    let status = 200;
    const range = ctx.headers['range'];
    const ifRange = ctx.headers['if-range'];
    let ranged = typeof range === 'string' && (ifRange === undefined || ifRange === etag);
    if (ranged && ctx.method === 'GET' && take(u.ignoreRange, name)) ranged = false;
    if (ranged) {
      const m = /^bytes=(\d+)-(\d*)$/.exec(range.trim());
      if (!m) return { status: 400, body: { statusCode: 400, message: 'bad range' } };
      start = Number(m[1]);
      end = m[2] ? Math.min(Number(m[2]), total - 1) : total - 1;
      if (start >= total && total > 0) {
        return {
          respond(res) {
            res.writeHead(416, { 'Content-Range': `bytes */${total}`, ETag: etag });
            res.end();
          },
        };
      }
      if (ctx.method === 'GET' && take(u.wrongStart, name)) start = 0;
      status = 206;
    }
    const body = bytes.subarray(start, end + 1);
    const headers = {
      'Content-Type': 'application/octet-stream',
      'Content-Length': String(body.length),
      'Accept-Ranges': 'bytes',
      ETag: etag,
    };
    if (status === 206) headers['Content-Range'] = `bytes ${start}-${end}/${total}`;

    let cutAfter = -1;
    const cut = u.cut && u.cut[name];
    // Only bodies from the first byte are cut: the transport may send a request it lost again by
    // itself, and that copy must be cut too, while the client's resume is served.
    if (ctx.method === 'GET' && cut && cut.times > 0 && start === 0) {
      cut.times -= 1;
      cutAfter = Math.min(cut.after, body.length);
      // Announced, so the client does not take the closing connection for a stale keep-alive
      // one and send the request again on its own.
      headers.Connection = 'close';
    }
    let stallAfter = -1;
    const stall = u.stall && u.stall[name];
    if (ctx.method === 'GET' && stall && stall.times > 0) {
      stall.times -= 1;
      stallAfter = Math.min(stall.after, body.length);
    }
    const trickle = ctx.method === 'GET' && u.trickle && u.trickle[name];
    if (ctx.method === 'HEAD' && take(u.noLength, name)) delete headers['Content-Length'];
    return {
      respond(res) {
        res.writeHead(status, headers);
        if (ctx.method === 'HEAD') return res.end();
        // Part of the body, then nothing more, until the client gives up.
        if (stallAfter >= 0) return res.write(body.subarray(0, stallAfter));
        if (trickle) {
          let at = 0;
          const next = () => {
            if (res.destroyed) return;
            const end = Math.min(at + trickle.chunk, body.length);
            res.write(body.subarray(at, end));
            at = end;
            if (at >= body.length) return res.end();
            setTimeout(next, trickle.everyMs);
          };
          return next();
        }
        if (cutAfter < 0) return res.end(body);
        // Half a body, then the connection drops: the client must resume with a range.
        // A half-close delivers every byte written before it; a reset could throw them away.
        res.write(body.subarray(0, cutAfter), () => setTimeout(() => res.socket && res.socket.end(), 50));
      },
    };
  }

  api.route('GET', '/files/:id', serve);
  api.route('HEAD', '/files/:id', serve);
};
