'use strict';
// The demo files' photos: GET /demo-photo/<name>.jpg gives one of the JPEGs in demo/photos, so a
// demo file opened in the editor shows real pictures. Their addresses in demo/desk.json start
// with "{base}", which the initial synchronisation replaces by the scope's own base address.

const fs = require('fs');
const path = require('path');

const FOLDER = path.join(__dirname, '..', 'demo', 'photos');

module.exports = function (api) {
  api.route('GET', '/demo-photo/:name', (ctx) => {
    const name = String(ctx.params.name);
    if (!/^[a-z0-9-]+\.jpg$/.test(name)) return { status: 404, body: { message: 'not found' } };
    let bytes;
    try {
      bytes = fs.readFileSync(path.join(FOLDER, name));
    } catch {
      return { status: 404, body: { message: 'not found' } };
    }
    return {
      status: 200,
      respond: (res) => {
        res.writeHead(200, { 'Content-Type': 'image/jpeg', 'Content-Length': bytes.length });
        res.end(bytes);
      },
    };
  });
};
