'use strict';
// The public districts the service keeps per city, which public listings choose from.
//
// State a test may seed through /__state data:
//   public_districts: { "<city id>": [ {_id, city_ref, title, status, created_at, updated_at} ] }
//                     (the empty city id "" answers the districts seeded under "")

module.exports = function (api) {
  api.seed((state) => {
    state.data.public_districts = {};
    state.data.public_district_serial = 0;
  });

  function districtsOf(ctx, city) {
    return ctx.state.data.public_districts[city] || [];
  }

  api.route('GET', '/v1/public_district/:id', api.guarded((ctx) => api.ok(districtsOf(ctx, ctx.id))));
  // No city chosen: the client asks for the districts of an empty identifier.
  api.route('GET', '/v1/public_district/', api.guarded((ctx) => api.ok(districtsOf(ctx, ''))));

  api.route('POST', '/v1/public_district', api.guarded((ctx) => {
    const b = ctx.body || {};
    if (typeof b.title !== 'string' || typeof b.city_ref !== 'string') {
      return api.fail(400, 'عنوان و شهر محله الزامی است');
    }
    ctx.state.data.public_district_serial += 1;
    const now = Date.now();
    const district = {
      _id: `pd-${ctx.state.data.public_district_serial}`,
      city_ref: b.city_ref,
      title: b.title,
      status: 1,
      created_at: now,
      updated_at: now,
    };
    const all = ctx.state.data.public_districts;
    all[b.city_ref] = (all[b.city_ref] || []).concat([district]);
    return api.ok(district);
  }));
};
