'use strict';
// Map tiles: GET /vt/<parameters> answers a small PNG whose colour follows x, y and z (satellite
// tiles are darker), with a darker rim so tile edges show in screenshots. The path must follow
// the client's tile address: lyrs, hl, x, the empty parameter, the row marker "s=" for rows
// 10000-99999, y, z, s with the "Galileo" prefix of (3x + y) mod 8 letters, and scale.
// Every request lands in the scope's request log (GET /__requests) like any other path.
//
// State a test may seed through /__state data:
//   broken_tiles: { "<tile path>": n }   the next n answers to that path are a PNG cut short,
//                                        sent as image/png with the same cache headers as a tile
//
// Tests that look at drawn tiles compute the same colours as tileColour below.

const zlib = require('zlib');

const crcTable = (() => {
  const t = new Uint32Array(256);
  for (let n = 0; n < 256; n += 1) {
    let c = n;
    for (let k = 0; k < 8; k += 1) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    t[n] = c >>> 0;
  }
  return t;
})();

function crc32(buf) {
  let c = 0xffffffff;
  for (const b of buf) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function chunk(type, data) {
  const len = Buffer.alloc(4);
  len.writeUInt32BE(data.length);
  const body = Buffer.concat([Buffer.from(type, 'ascii'), data]);
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(body));
  return Buffer.concat([len, body, crc]);
}

function tileColour(x, y, z, layer) {
  const c = [60 + ((x * 47 + z * 13) % 160), 60 + ((y * 61 + z * 29) % 160), 60 + (((x + y) * 23 + z * 71) % 160)];
  return layer === 's' ? c.map((v) => Math.floor(v / 2)) : c;
}

// An RGB PNG of side × side: the colour, with a rim of `rim` pixels at 3/4 of it.
function tilePng(side, colour, rim) {
  const dark = colour.map((v) => Math.floor((v * 3) / 4));
  const raw = Buffer.alloc(side * (side * 3 + 1));
  for (let row = 0; row < side; row += 1) {
    const at = row * (side * 3 + 1);
    raw[at] = 0;
    for (let col = 0; col < side; col += 1) {
      const edge = row < rim || col < rim || row >= side - rim || col >= side - rim;
      const c = edge ? dark : colour;
      raw[at + 1 + col * 3] = c[0];
      raw[at + 2 + col * 3] = c[1];
      raw[at + 3 + col * 3] = c[2];
    }
  }
  const header = Buffer.alloc(13);
  header.writeUInt32BE(side, 0);
  header.writeUInt32BE(side, 4);
  header[8] = 8; // bit depth
  header[9] = 2; // RGB
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', header),
    chunk('IDAT', zlib.deflateSync(raw)),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}

// The parameters of a tile path, or the reason it is not one.
function readTilePath(text) {
  const m = text.match(/^lyrs=([ms])&hl=([a-z]+)&x=(\d+)&&(s=&)?y=(\d+)&z=(\d+)&s=([A-Za-z]*)&scale=(\d)$/);
  if (!m) return { error: 'not a tile address' };
  const [, layer, language, xs, rowMarker, ys, zs, prefix, scale] = m;
  const x = Number(xs);
  const y = Number(ys);
  const z = Number(zs);
  if (z > 22 || x >= 2 ** z || y >= 2 ** z) return { error: 'no such tile' };
  if (Boolean(rowMarker) !== (y >= 10000 && y <= 99999)) return { error: 'row marker' };
  if (prefix !== 'Galileo'.slice(0, (3 * x + y) % 8)) return { error: 'prefix' };
  return { layer, language, x, y, z, scale: Number(scale) };
}

const pngs = new Map();

module.exports = function (api) {
  api.seed((state) => {
    state.data.broken_tiles = {};
  });

  api.route('GET', '/vt/:id', (ctx) => {
    const tile = readTilePath(ctx.id);
    if (tile.error) return { status: 400, raw: JSON.stringify({ message: tile.error }) };
    const key = `${tile.layer}/${tile.z}/${tile.x}/${tile.y}/${tile.scale}`;
    if (!pngs.has(key)) {
      const side = 256 * Math.max(1, tile.scale);
      pngs.set(key, tilePng(side, tileColour(tile.x, tile.y, tile.z, tile.layer), 2 * Math.max(1, tile.scale)));
    }
    let body = pngs.get(key);
    const broken = ctx.state.data.broken_tiles || {};
    if (broken[ctx.path] > 0) {
      broken[ctx.path] -= 1;
      body = body.subarray(0, Math.floor(body.length / 2));
    }
    return {
      respond(res) {
        res.writeHead(200, {
          'Content-Type': 'image/png',
          'Content-Length': body.length,
          'Cache-Control': 'public, max-age=86400',
        });
        res.end(body);
      },
    };
  });
};

module.exports.readTilePath = readTilePath;
module.exports.tileColour = tileColour;
