'use strict';
// The channel bridge: POST /<token>/channel_api.php with the form fields channel, text and
// pics[] posts a new property file to a Telegram channel. The stand-in keeps each post's fields
// in state.data.channel_posts (the request log keeps the raw body too) and answers "ok".
//
// State a test may seed through /__state data:
//   bridge_token: the one token accepted (default: any token of 35 letters and digits)
// Local runs: KELVARO_BRIDGE_URL=http://127.0.0.1:PORT KELVARO_BRIDGE_TOKEN=kelvaroDemoBridgeToken0000000000000

module.exports = function (api) {
  api.seed((state) => {
    state.data.channel_posts = [];
    state.data.bridge_token = null;
  });

  api.route('POST', '/:token/channel_api.php', (ctx) => {
    const token = ctx.params.token;
    const wanted = ctx.state.data.bridge_token;
    if (wanted ? token !== wanted : !/^[A-Za-z0-9]{35}$/.test(token)) {
      return { status: 403, raw: 'forbidden' };
    }
    const form = new URLSearchParams(ctx.rawBody || '');
    const post = { channel: form.get('channel'), text: form.get('text'), pics: form.getAll('pics[]'),
      contentType: ctx.headers['content-type'] || '' };
    ctx.state.data.channel_posts.push(post);
    return { status: 200, raw: JSON.stringify({ ok: true }) };
  });
};
