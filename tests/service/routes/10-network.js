'use strict';
// Uploads in three steps (upload/start, part PUTs to signed addresses on this same service,
// upload/finish) and an echo path that the REST client's tests use to see what was sent.
//
// Scope state knobs (POST /__state {data: {...}}):
//   partDelayMs  how long each part PUT is held before it is answered (default 40), so an
//                upload's progress can be watched
//   refusePart   the part number answered 403
//   failUploads  the next N uploads fail: their parts are answered 500 (an upload without parts
//                fails at its finish); each start takes one from the count
//   keepUploads  true: upload/finish keeps the bytes and answers an address on this service
//                (GET /uploaded/<id>, byte ranges honoured) instead of the fixed one
// The uploads in GET /upload-stats carry `failed: true` for those.
// GET /upload-stats gives the part log (start/end per part), the peak of parts in flight and
// the uploads with the tags of the parts received.

const crypto = require('crypto');

module.exports = function (api) {
  api.seed((state, { demo }) => {
    // Local demo runs keep what was uploaded and hand out an address on this service, so an
    // uploaded picture shows again when it is reopened; tests keep the fixed address below.
    state.keepUploads = Boolean(demo);
    state.data.uploads = {};
    state.data.partLog = [];
    state.data.partsInFlight = 0;
    state.data.partsPeak = 0;
    state.uploadSerial = 0;
  });

  for (const version of ['v1', 'v2']) {
    for (const method of ['GET', 'POST', 'PUT', 'PATCH', 'DELETE']) {
      api.route(method, `/${version}/network-test/echo`, (ctx) => {
        const denied = api.requireAuth(ctx);
        if (denied) return denied;
        return api.ok({
          version, method: ctx.method, body: ctx.body, query: ctx.query,
          authorization: ctx.headers['authorization'] || null,
        });
      });
      api.route(method, `/${version}/network-test/echo/:id`, (ctx) => {
        const denied = api.requireAuth(ctx);
        if (denied) return denied;
        return api.ok({ id: ctx.id });
      });
    }
  }

  api.route('POST', '/v1/upload/start', (ctx) => {
    const denied = api.requireAuth(ctx);
    if (denied) return denied;
    const b = ctx.body || {};
    if (!Number.isInteger(b.type) || !Number.isInteger(b.parts) || !Number.isInteger(b.size) ||
        b.parts < 0 || (b.mime !== null && typeof b.mime !== 'string')) {
      return api.fail(400, 'درخواست بارگذاری نامعتبر است');
    }
    ctx.state.uploadSerial += 1;
    const fileId = `upload-${ctx.state.uploadSerial}`;
    const fileKey = `files/${ctx.state.name}/${fileId}`;
    const secret = crypto.randomBytes(8).toString('hex');
    const upload = { fileId, fileKey, secret, type: b.type, mime: b.mime, size: b.size, parts: b.parts, tags: {} };
    if (Number.isInteger(ctx.state.data.failUploads) && ctx.state.data.failUploads > 0) {
      ctx.state.data.failUploads -= 1;
      upload.failed = true;
    }
    ctx.state.data.uploads[fileId] = upload;
    const host = ctx.headers.host;
    const parts = [];
    for (let n = 1; n <= b.parts; n += 1) {
      const sig = sign(secret, fileId, n);
      parts.push({
        signedUrl: `http://${host}/t/${encodeURIComponent(ctx.state.name)}/upload-part/${fileId}.${n}?sig=${sig}`,
      });
    }
    return api.ok({ fileId, fileKey, parts });
  });

  api.route('PUT', '/upload-part/:id', async (ctx) => {
    const m = /^(.+)\.(\d+)$/.exec(ctx.id);
    const upload = m && ctx.state.data.uploads[m[1]];
    const n = m ? Number(m[2]) : 0;
    // The part bodies are large: keep only their length in the request log.
    for (let i = ctx.state.requests.length - 1; i >= 0; i -= 1) {
      const r = ctx.state.requests[i];
      if (r.path === ctx.path && r.rawLength === undefined) {
        r.rawLength = ctx.rawBytes.length;
        r.raw = '';
        r.body = null;
        break;
      }
    }
    if (!upload || ctx.query.sig !== sign(upload.secret, upload.fileId, n)) {
      return { status: 403, body: { message: 'bad signature' } };
    }
    const data = ctx.state.data;
    data.partsInFlight += 1;
    data.partsPeak = Math.max(data.partsPeak, data.partsInFlight);
    data.partLog.push({ event: 'start', part: n });
    await new Promise((r) => setTimeout(r, data.partDelayMs === undefined ? 40 : data.partDelayMs));
    data.partsInFlight -= 1;
    data.partLog.push({ event: 'end', part: n });
    if (data.refusePart === n) return { status: 403, body: { message: 'refused' } };
    if (upload.failed) return { status: 500, body: { message: 'storage failure' } };
    const bytes = ctx.rawBytes;
    const problems = [];
    if (ctx.headers['authorization'] !== undefined) problems.push('authorization header');
    if (ctx.headers['content-type'] !== 'application/octet-stream') problems.push('content-type');
    if (Number(ctx.headers['content-length']) !== bytes.length) problems.push('content-length');
    if (problems.length) return { status: 400, body: { message: problems.join(', ') } };
    const tag = crypto.createHash('md5').update(bytes).digest('hex');
    upload.tags[n] = tag;
    if (keeps(ctx.state)) (upload.bytes || (upload.bytes = {}))[n] = bytes;
    return { status: 200, headers: { ETag: `"${tag}"` }, body: {} };
  });

  api.route('POST', '/v1/upload/finish', (ctx) => {
    const denied = api.requireAuth(ctx);
    if (denied) return denied;
    const b = ctx.body || {};
    const upload = ctx.state.data.uploads[b.fileId];
    if (upload && upload.failed) return api.fail(500, 'بارگذاری انجام نشد');
    if (!upload || upload.fileKey !== b.fileKey || !Array.isArray(b.parts)) {
      return api.fail(400, 'بارگذاری پیدا نشد');
    }
    const expected = [];
    for (let n = 1; n <= upload.parts; n += 1) expected.push({ ETag: upload.tags[n], PartNumber: n });
    if (JSON.stringify(expected) !== JSON.stringify(b.parts)) {
      return api.fail(400, 'بخش‌های بارگذاری ناقص است');
    }
    upload.finished = true;
    if (keeps(ctx.state) && upload.bytes) {
      const chunks = [];
      for (let n = 1; n <= upload.parts; n += 1) chunks.push(upload.bytes[n] || Buffer.alloc(0));
      upload.content = Buffer.concat(chunks);
      delete upload.bytes;
      const scope = encodeURIComponent(ctx.state.name);
      // The address keeps the kind of file in its name, as the service's own addresses do.
      const ext = extensionOf(upload.mime);
      return api.ok({ location: `http://${ctx.headers.host}/t/${scope}/uploaded/${upload.fileId}${ext}` });
    }
    return api.ok({ location: `https://files.kelvaro.test/${upload.fileKey}` });
  });

  api.route('GET', '/uploaded/:id', (ctx) => {
    const upload = ctx.state.data.uploads[String(ctx.id).replace(/\.[a-z0-9]+$/, '')];
    if (!upload || !upload.content) return { status: 404, body: { message: 'not found' } };
    const bytes = upload.content;
    const type = typeof upload.mime === 'string' && /^[a-z]+\/[a-z0-9.+-]+$/.test(upload.mime)
      ? upload.mime : 'application/octet-stream';
    // Players ask for pieces: one "bytes=a-b" range is answered 206, a range past the end 416.
    const range = /^bytes=(\d*)-(\d*)$/.exec(String(ctx.headers.range || ''));
    if (range && (range[1] !== '' || range[2] !== '')) {
      let start;
      let end;
      if (range[1] === '') {
        start = Math.max(0, bytes.length - Number(range[2]));
        end = bytes.length - 1;
      } else {
        start = Number(range[1]);
        end = range[2] === '' ? bytes.length - 1 : Math.min(Number(range[2]), bytes.length - 1);
      }
      if (start >= bytes.length || end < start) {
        return {
          status: 416,
          respond: (res) => {
            res.writeHead(416, { 'Content-Range': `bytes */${bytes.length}` });
            res.end();
          },
        };
      }
      return {
        status: 206,
        respond: (res) => {
          res.writeHead(206, {
            'Content-Type': type, 'Content-Length': end - start + 1, 'Accept-Ranges': 'bytes',
            'Content-Range': `bytes ${start}-${end}/${bytes.length}`,
          });
          res.end(bytes.subarray(start, end + 1));
        },
      };
    }
    return {
      status: 200,
      respond: (res) => {
        res.writeHead(200, { 'Content-Type': type, 'Content-Length': bytes.length, 'Accept-Ranges': 'bytes' });
        res.end(bytes);
      },
    };
  });

  api.route('GET', '/upload-stats', (ctx) => ({
    status: 200,
    body: {
      partsPeak: ctx.state.data.partsPeak,
      partLog: ctx.state.data.partLog,
      uploads: ctx.state.data.uploads,
    },
  }));
};

const EXTENSIONS = {
  'image/jpeg': '.jpg', 'image/png': '.png', 'image/gif': '.gif', 'image/webp': '.webp', 'image/bmp': '.bmp',
  'video/mp4': '.mp4', 'video/quicktime': '.mov', 'audio/mp4': '.m4a', 'audio/x-m4a': '.m4a', 'audio/m4a': '.m4a',
  'audio/aac': '.aac',
};

function extensionOf(mime) {
  return typeof mime === 'string' && EXTENSIONS[mime] ? EXTENSIONS[mime] : '';
}

function keeps(state) {
  return Boolean(state.keepUploads || state.data.keepUploads === true);
}

function sign(secret, fileId, n) {
  return crypto.createHmac('sha256', secret).update(`${fileId}.${n}`).digest('hex').slice(0, 24);
}
