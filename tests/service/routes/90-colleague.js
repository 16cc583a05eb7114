'use strict';
// Colleagues near a point: GET /v1/colleague?lat=&lng=&page= gives the seeded colleagues by
// their distance from the point (metres, nearest first, ties by _id), in pages of a fixed size,
// and `data: []` past the end. lat and lng must be numbers and page a whole number from 1, else
// statusCode 400 with a message.
//
//   /__state {data: {colleague: {
//     colleagues: [{_id, name_family?, business_name?, profile_image?, address?, lat, lng,
//                   channel?, noDistance?}, …]   the answer leaves out lat and lng (and distance
//                                               when noDistance is set); profile_image may hold
//                                               "{base}", the scope's own base address
//     pageSize:   10
//   }}}

const NUMBER = /^-?(\d+(\.\d*)?|\.\d+)([eE][-+]?\d+)?$/;
const PAGE = /^[1-9]\d*$/;

const FIRST = ['علی', 'مریم', 'حسین', 'زهرا', 'محمد', 'فاطمه', 'رضا', 'نرگس', 'امیر', 'سمیرا', 'مهدی', 'لیلا'];
const LAST = ['کریمی', 'حسینی', 'موسوی', 'رحیمی', 'جعفری', 'صادقی', 'نوری', 'طاهری', 'کاظمی', 'اکبری', 'شریفی'];
const AGENCY = ['املاک', 'مشاورین املاک', 'دفتر املاک', 'گروه مسکن'];
const PLACE = ['پارس', 'البرز', 'آفتاب', 'نگین', 'ستاره', 'کوهسار', 'بهار', 'آرمان', 'زاگرس', 'مهر'];
const STREET = ['ولیعصر', 'شریعتی', 'پاسداران', 'جردن', 'ستارخان', 'آزادی', 'انقلاب', 'فرمانیه', 'سعادت آباد', 'ونک'];

// Around the demo accounts' work points in Tehran, 0.15 to 5 km away, a few without a picture or
// an address, one without a distance; two in five have a channel.
function seededColleagues() {
  const centres = [[35.7575, 51.41], [35.7219, 51.3347]];
  const out = [];
  for (let i = 1; i <= 34; i++) {
    const [lat0, lng0] = centres[i % 2];
    const angle = (i * 137.5 * Math.PI) / 180;
    const km = 0.15 + ((i * 7919) % 500) / 100;
    const record = {
      _id: `col-${String(i).padStart(2, '0')}`,
      name_family: `${FIRST[i % FIRST.length]} ${LAST[(i * 5) % LAST.length]}`,
      business_name: `${AGENCY[i % AGENCY.length]} ${PLACE[(i * 3) % PLACE.length]}`,
      lat: lat0 + (km / 111.2) * Math.sin(angle),
      lng: lng0 + (km / 90.2) * Math.cos(angle),
    };
    if (i % 5 !== 0) record.profile_image = `{base}colleague-avatar/${i}.svg`;
    if (i % 7 !== 0) {
      record.address = `تهران، خیابان ${STREET[i % STREET.length]}، کوچه ${(i * 3) % 40 + 1}، پلاک ${i * 2}` +
        (i % 3 === 1 ? '، طبقه همکف، روبروی پارک محله و کنار ایستگاه اتوبوس' : '');
    }
    if (i === 11) record.noDistance = true;
    if ((i * 7) % 5 < 2) {
      record.channel = {
        _id: `ch-${i}`, user_ref: record._id, title: `کانال ${record.business_name}`,
        image: null, link: `agency-${i}`, description: 'فایل های روز منطقه',
      };
    }
    out.push(record);
  }
  return out;
}

function metres(lat1, lng1, lat2, lng2) {
  const r = 6371000;
  const rad = (d) => (d * Math.PI) / 180;
  const dLat = rad(lat2 - lat1);
  const dLng = rad(lng2 - lng1);
  const a = Math.sin(dLat / 2) ** 2 + Math.cos(rad(lat1)) * Math.cos(rad(lat2)) * Math.sin(dLng / 2) ** 2;
  return 2 * r * Math.asin(Math.min(1, Math.sqrt(a)));
}

module.exports = function (api) {
  api.seed((state) => {
    state.data.colleague = { colleagues: seededColleagues(), pageSize: 10 };
  });

  function baseOf(ctx) {
    const scoped = ctx.state.name && ctx.state.name !== 'default' ? `t/${encodeURIComponent(ctx.state.name)}/` : '';
    return `http://${ctx.headers.host}/${scoped}`;
  }

  api.route('GET', '/v1/colleague', api.guarded((ctx) => {
    const { lat, lng, page } = ctx.query;
    if (typeof lat !== 'string' || !NUMBER.test(lat) || typeof lng !== 'string' || !NUMBER.test(lng)) {
      return api.fail(400, 'مختصات نقطه نامعتبر است');
    }
    if (typeof page !== 'string' || !PAGE.test(page)) return api.fail(400, 'شماره صفحه نامعتبر است');
    const data = ctx.state.data.colleague || {};
    const size = Number(data.pageSize) > 0 ? Number(data.pageSize) : 10;
    const n = Number(page);
    const at = [Number(lat), Number(lng)];
    const base = baseOf(ctx);
    const sorted = (data.colleagues || [])
      .map((c) => ({ c, d: metres(at[0], at[1], c.lat, c.lng) }))
      .sort((a, b) => a.d - b.d || (a.c._id < b.c._id ? -1 : 1));
    const slice = sorted.slice((n - 1) * size, n * size).map(({ c, d }) => {
      const out = { _id: c._id };
      for (const key of ['name_family', 'business_name', 'profile_image', 'address']) {
        if (c[key] !== undefined) out[key] = typeof c[key] === 'string' ? c[key].replace('{base}', base) : c[key];
      }
      if (!c.noDistance) out.distance = Math.round(d * 10) / 10;
      if (c.channel !== undefined) out.channel = c.channel;
      return out;
    });
    return api.ok(slice);
  }));

  // The demo colleagues' pictures: a coloured disc with the initial's place.
  api.route('GET', '/colleague-avatar/:n', (ctx) => {
    const n = Number(String(ctx.params.n).replace(/[^0-9]/g, '')) || 1;
    const hues = ['#26A69A', '#5C6BC0', '#EF5350', '#AB47BC', '#FFA726', '#8D6E63', '#42A5F5'];
    const hue = hues[n % hues.length];
    const svg = `<svg xmlns="http://www.w3.org/2000/svg" width="180" height="180" viewBox="0 0 180 180">
<rect width="180" height="180" fill="${hue}"/>
<circle cx="90" cy="70" r="34" fill="#ffffff" fill-opacity="0.9"/>
<path d="M30 170 C30 120 150 120 150 170 Z" fill="#ffffff" fill-opacity="0.9"/>
</svg>`;
    return {
      status: 200,
      respond: (res) => {
        res.writeHead(200, { 'Content-Type': 'image/svg+xml' });
        res.end(svg);
      },
    };
  });
};
