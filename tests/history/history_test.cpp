// The history model against the geology it claims: thicknesses kept, offsets equal to
// throws, nothing above an erosion surface, cross-cutting dikes, angular unconformities,
// refusals that name the event, and a table of rocks at chosen points.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "history/history.h"
#include "history/history_images.h"

namespace {

using namespace geo;

Event ev(EventKind kind, std::initializer_list<double> values) {
  Event e = initial_event(kind);
  int k = 0;
  for (double v : values) e.values[k++] = v;
  return e;
}
Event sediment(double top) { return ev(EventKind::sedimentation, {top}); }
Event erosion(double level, double relief) { return ev(EventKind::erosion, {level, relief}); }
Event fault(double strike, double dip, double position, double throw_, bool reverse) {
  return ev(EventKind::faulting, {strike, dip, position, throw_, reverse ? 1.0 : 0.0});
}
Event dike(double strike, double dip, double position, double width) {
  return ev(EventKind::volcano, {strike, dip, position, width});
}
Event tilt(double strike, double dip) { return ev(EventKind::tilt, {strike, dip}); }
Event fold(double trend, double wavelength, double amplitude, double phase) {
  return ev(EventKind::fold, {trend, wavelength, amplitude, phase});
}

struct P {
  double x, y, z;
};
P along(P p, P d, double t) { return {p.x + t * d.x, p.y + t * d.y, p.z + t * d.z}; }

bool is_first_sediment(const Rock& r) { return r.kind == RockKind::sediment && r.unit == 0; }

// How far the first sediment reaches through p along +d and -d, each end found to 1e-9.
double sediment_extent(const Prepared& h, P p, P d) {
  auto inside = [&](double t) {
    const P q = along(p, d, t);
    return is_first_sediment(h.rock_at(q.x, q.y, q.z));
  };
  double total = 0.0;
  for (double sign : {1.0, -1.0}) {
    double lo = 0.0, hi = 0.0;
    while (inside(sign * (hi + 0.01))) hi += 0.01;
    lo = hi;
    hi += 0.01;
    for (int k = 0; k < 40; ++k) {
      const double mid = 0.5 * (lo + hi);
      (inside(sign * mid) ? lo : hi) = mid;
    }
    total += lo;
  }
  return total;
}

// The height in the column (x, z) where the base rock gives way upward to sediment.
double contact_height(const Prepared& h, double x, double z) {
  double lo = 0.0, hi = BLOCK_TOP;  // base below lo, not base at hi
  for (int k = 0; k < 50; ++k) {
    const double mid = 0.5 * (lo + hi);
    (h.rock_at(x, mid, z).kind == RockKind::base ? lo : hi) = mid;
  }
  return lo;
}

P dip_direction(double strike) {
  const double a = strike * M_PI / 180.0;
  return {std::cos(a), 0.0, -std::sin(a)};
}

// A 0.2 thick sediment (0.75 to 0.95), tilted and faulted: measured along the bed's
// normal, both walls keep 0.2.
TEST(HistoryThickness, FaultsAndTiltsKeepPerpendicularThickness) {
  struct Case {
    double tilt_strike, tilt_dip, fault_strike, fault_dip, throw_;
    bool reverse;
  };
  const Case cases[] = {
      {0, 0, 0, 45, 0.2, false}, {0, 25, 0, 45, 0.15, false}, {90, 15, 200, 60, 0.1, true},
      {300, 35, 30, 70, 0.2, false},
  };
  for (const Case& c : cases) {
    const Prepared h({sediment(0.95), tilt(c.tilt_strike, c.tilt_dip),
                      fault(c.fault_strike, c.fault_dip, 0.0, c.throw_, c.reverse)});
    const double dip = c.tilt_dip * M_PI / 180.0;
    const P hd = dip_direction(c.tilt_strike);
    const P normal{std::sin(dip) * hd.x, std::cos(dip), std::sin(dip) * hd.z};
    const double fdip = c.fault_dip * M_PI / 180.0;
    const P fd = dip_direction(c.fault_strike);
    const P fn{std::sin(fdip) * fd.x, std::cos(fdip), std::sin(fdip) * fd.z};
    int measured = 0;
    for (double x : {0.1, 0.3, 0.7, 0.9}) {
      for (double z : {0.1, 0.5, 0.9}) {
        // A point inside the sediment, found upward from the contact in this column.
        const double y = contact_height(h, x, z) + 0.05;
        if (!is_first_sediment(h.rock_at(x, y, z))) continue;
        // Far enough from the fault that the measured line stays in one wall.
        if (std::fabs(fn.x * (x - 0.5) + fn.y * (y - 0.5) + fn.z * (z - 0.5)) < 0.21) continue;
        const double t = sediment_extent(h, {x, y, z}, normal);
        EXPECT_NEAR(t, 0.2, 1e-6) << "tilt " << c.tilt_dip << " fault " << c.fault_dip << " at " << x << "," << z;
        ++measured;
      }
    }
    EXPECT_GE(measured, 3);
  }
}

// A similar fold keeps the vertical thickness everywhere and thins the limbs measured
// across the bed.
TEST(HistoryThickness, UprightFoldKeepsVerticalThickness) {
  const Prepared h({sediment(0.95), fold(0, 1.0, 0.12, 0)});
  for (double x : {0.05, 0.25, 0.5, 0.62, 0.75, 0.97}) {
    const double y = contact_height(h, x, 0.5) + 0.05;
    EXPECT_NEAR(sediment_extent(h, {x, y, 0.5}, {0, 1, 0}), 0.2, 1e-6) << x;
  }
  // At x = 0.5 the limb is steepest (slope 2 pi A / wavelength): perpendicular thickness
  // 0.2 cos(atan(slope)).
  const double slope = 2 * M_PI * 0.12;
  const double c = 1.0 / std::sqrt(1.0 + slope * slope);
  const double y = contact_height(h, 0.5, 0.5) + 0.1 * c;
  EXPECT_NEAR(sediment_extent(h, {0.5, y, 0.5}, {-slope * c, c, 0}), 0.2 * c, 5e-3);
}

// The base-to-sediment contact on the face, footwall against hanging wall: the offset is
// the throw, down for a normal fault, up for a reverse one (dips steep enough that a
// reverse fault's overhang stays off the columns measured).
TEST(HistoryFault, OffsetOnAFaceEqualsThrow) {
  struct Case {
    double strike, dip, throw_;
    bool reverse;
  };
  const Case cases[] = {{0, 45, 0.2, false}, {180, 60, 0.3, false}, {0, 50, 0.15, true},
                        {90, 75, 0.1, false}, {270, 50, 0.2, true}};
  for (const Case& c : cases) {
    const Prepared h({sediment(0.95), fault(c.strike, c.dip, 0.0, c.throw_, c.reverse)});
    const P d = dip_direction(c.strike);
    // On face z = 0 for strikes along z, on face x = 1 for strikes along x.
    auto at = [&](double a, double& x, double& z) {
      if (std::fabs(d.x) > 0.5) x = 0.5 + a * d.x, z = 0.0;
      else x = 1.0, z = 0.5 + a * d.z;
    };
    double x, z;
    at(-0.45, x, z);
    const double footwall = contact_height(h, x, z);
    at(0.45, x, z);
    const double hanging = contact_height(h, x, z);
    EXPECT_NEAR(footwall, BASE_TOP, 1e-9);
    EXPECT_NEAR(footwall - hanging, c.reverse ? -c.throw_ : c.throw_, 1e-9) << c.strike << " " << c.dip;
  }
}

// Nothing stands above an erosion surface, however the rock below was faulted, and the
// surface found is the erosion's own.
TEST(HistoryErosion, NoRockAboveItsSurface) {
  const Prepared h({sediment(1.0), fault(0, 50, 0.1, 0.2, true), dike(90, 70, 0.0, 0.08),
                    erosion(0.7, 0.15)});
  for (int i = 0; i <= 20; ++i) {
    for (int j = 0; j <= 20; ++j) {
      const double x = i / 20.0, z = j / 20.0;
      const double surface = 0.7 - 1.5 * relief_at(x, z);
      for (double y = surface + 1e-9; y < BLOCK_TOP; y += 0.013) {
        ASSERT_EQ(h.rock_at(x, y, z).kind, RockKind::air) << x << "," << y << "," << z;
      }
      EXPECT_NEAR(h.top_at(x, z), surface, 2e-4);
    }
  }
}

// A dike cuts what is older and is cut by what is younger: laid after the fault it is one
// straight slab across both walls; laid before, its hanging-wall part moved with the slip.
TEST(HistoryDike, LaterDikeUncutEarlierDikeOffset) {
  const Event f = fault(0, 45, 0.2, 0.2, false);
  const Event d = dike(90, 60, 0.0, 0.1);
  const Prepared later({sediment(0.95), f, d});
  const Prepared earlier({sediment(0.95), d, f});
  const double dip = 60 * M_PI / 180.0;
  const P m{0.0, std::cos(dip), -std::sin(dip)};  // the dike's normal (dips toward -z)
  const double slip = 0.2 / std::sin(M_PI / 4);
  const P shift{slip * std::cos(M_PI / 4), -slip * std::sin(M_PI / 4), 0.0};
  auto slab = [&](P p) { return std::fabs(m.y * (p.y - 0.5) + m.z * (p.z - 0.5)) <= 0.05; };
  int moved = 0;
  for (double x = 0.01; x < 1.0; x += 0.0317) {
    for (double y = 0.01; y < 0.75; y += 0.0293) {
      for (double z = 0.01; z < 1.0; z += 0.0271) {
        const double side = (x - 0.7) + (y - 0.5);  // the fault plane is x + y = 1.2
        if (std::fabs(side) < 1e-3) continue;
        const P p{x, y, z};
        const P before = side > 0 ? P{x - shift.x, y - shift.y, z} : p;
        EXPECT_EQ(later.rock_at(x, y, z).kind == RockKind::volcanic, slab(p)) << x << "," << y << "," << z;
        EXPECT_EQ(earlier.rock_at(x, y, z).kind == RockKind::volcanic, slab(before)) << x << "," << y << "," << z;
        moved += slab(p) != slab(before);
      }
    }
  }
  EXPECT_GT(moved, 50);  // the two dikes really differ
}

// Sediment laid on tilted beds lies flat: its beds are horizontal (stratigraphic height =
// height) while the base rock's beds under it slope at the tilt.
TEST(HistoryUnconformity, SedimentAfterTiltLiesFlat) {
  const Prepared h({tilt(0, 20), sediment(1.0)});
  const double slope = std::tan(20 * M_PI / 180.0);
  // The tilted base rock's top: rises toward -x.
  EXPECT_NEAR(contact_height(h, 0.2, 0.5) - contact_height(h, 0.8, 0.5), 0.6 * slope, 1e-6);
  for (double x : {0.1, 0.5, 0.9}) {
    const Rock above = h.rock_at(x, 0.98, 0.5);
    ASSERT_TRUE(is_first_sediment(above)) << x;
    EXPECT_DOUBLE_EQ(above.height, 0.98);
    EXPECT_NEAR(h.top_at(x, 0.5), 1.0, 2e-4);
  }
  // Along a level line the base rock is older up-dip: its beds are tilted by the dip.
  const double h1 = h.rock_at(0.3, 0.4, 0.5).height, h2 = h.rock_at(0.7, 0.4, 0.5).height;
  EXPECT_NEAR((h2 - h1) / 0.4, std::sin(20 * M_PI / 180.0), 1e-9);
}

TEST(HistoryCheck, RefusalsNameTheEvent) {
  // The English sentence, and the id and values a page words in its own language.
  struct Case {
    History h;
    const char* message_start;
    const char* id;
    std::vector<std::pair<std::string, std::string>> values;
  };
  const Case cases[] = {
      {{sediment(0.95), fault(0, 85, 0.2, 0.2, false)}, "Event 2 (Faulting): Dip 85", "outside",
       {{"event", "2"}, {"kind", "fault"}, {"parameter", "Dip"}, {"value", "85"}, {"min", "20"}, {"max", "80"}}},
      {{sediment(1.05), fault(0, 45, 0.0, 0.3, true)}, "Event 2 (Faulting): a throw of 0.3 lifts", "throwLifts",
       {{"event", "2"}, {"kind", "fault"}, {"throw", "0.3"}}},
      {{fault(0, 45, 0.0, 0.2, false), erosion(1.0, 0.0)}, "Event 2 (Erosion): its surface is above", "notWorn",
       {{"event", "2"}, {"kind", "erosion"}}},
      {{sediment(0.9), sediment(0.6)}, "Event 2 (Sedimentation): its top is below", "notLaid",
       {{"event", "2"}, {"kind", "sediment"}}},
      {{dike(0, 90, 0.9, 0.05)}, "Event 1 (Volcano): the dike misses", "dikeMisses", {{"event", "1"}, {"kind", "dike"}}},
      {{sediment(0.9), fault(0, 80, -1.0, 0.1, false)}, "Event 2 (Faulting): the fault plane misses", "faultMisses",
       {{"event", "2"}, {"kind", "fault"}}},
      {{ev(EventKind::faulting, {0, 45, 0, 0.2, 0.5})}, "Event 1 (Faulting): Reverse 0.5", "outside",
       {{"event", "1"}, {"kind", "fault"}, {"parameter", "Reverse"}, {"value", "0.5"}, {"min", "0"}, {"max", "1"}}},
      {{sediment(std::nan(""))}, "Event 1 (Sedimentation): Top nan", "outside", {}},
      {History(9, sediment(0.95)), "A history holds at most 8 events", "tooMany", {{"most", "8"}}},
  };
  for (const Case& c : cases) {
    const std::string message = check_history(c.h);
    EXPECT_EQ(message.rfind(c.message_start, 0), 0u) << message;
    const HistoryProblem p = history_problem(c.h);
    EXPECT_EQ(p.id, c.id) << message;
    for (const auto& [name, value] : c.values) EXPECT_EQ(p.value(name), value) << message << ": " << name;
  }
  EXPECT_EQ(history_problem({}).id, "");
  EXPECT_EQ(check_history({sediment(0.95), fault(0, 45, 0.2, 0.2, false), erosion(0.8, 0.1),
                           dike(0, 90, 0.4, 0.05), tilt(30, 10), fold(0, 1, 0.05, 0)}),
            "");
  EXPECT_EQ(check_history({}), "");
}

// Chosen points of chosen histories, each worked out by hand from the events.
TEST(HistoryTable, RocksAtChosenPoints) {
  struct Case {
    const char* what;
    History h;
    P p;
    RockKind kind;
    int event, unit;
  };
  const RockKind air = RockKind::air, base = RockKind::base, sed = RockKind::sediment,
                 vol = RockKind::volcanic;
  const Case cases[] = {
      {"base alone, inside", {}, {0.5, 0.5, 0.5}, base, -1, 0},
      {"base alone, above its top", {}, {0.5, 0.8, 0.5}, air, -1, 0},
      {"sediment on the base", {sediment(0.95)}, {0.5, 0.9, 0.5}, sed, 0, 0},
      {"second sediment, its own unit", {sediment(0.9), sediment(1.05)}, {0.5, 1.0, 0.5}, sed, 1, 1},
      {"hanging wall dropped sediment below the base's top", {sediment(0.95), fault(0, 45, 0.2, 0.2, false)},
       {0.95, 0.6, 0.5}, sed, 0, 0},
      {"footwall unchanged", {sediment(0.95), fault(0, 45, 0.2, 0.2, false)}, {0.1, 0.7, 0.5}, base, -1, 0},
      {"reverse fault lifts base above its top", {sediment(0.95), fault(0, 45, 0.2, 0.2, true)},
       {0.95, 0.85, 0.5}, base, -1, 0},
      {"dike through the base", {sediment(0.95), dike(0, 90, 0.4, 0.05)}, {0.9, 0.3, 0.5}, vol, 1, 0},
      {"cone on the dike above the sediment", {sediment(0.95), dike(0, 90, 0.4, 0.05)}, {0.9, 0.98, 0.5}, vol, 1, 0},
      {"cone buried by a later sediment", {dike(0, 90, 0.4, 0.05), sediment(0.95)}, {0.9, 0.8, 0.5}, vol, 0, 0},
      {"worn away above the erosion", {sediment(0.95), erosion(0.8, 0.0)}, {0.5, 0.85, 0.5}, air, -1, 0},
      {"kept under the erosion", {sediment(0.95), erosion(0.8, 0.0)}, {0.5, 0.79, 0.5}, sed, 0, 0},
      {"fold crest lifts the base", {fold(0, 1.0, 0.1, 0)}, {0.75, 0.84, 0.5}, base, -1, 0},
      {"fold trough lowers it", {fold(0, 1.0, 0.1, 0)}, {0.25, 0.66, 0.5}, air, -1, 0},
      {"tilt lifts the up-dip side", {tilt(0, 30)}, {0.1, 0.95, 0.5}, base, -1, 0},
      {"tilt lowers the down-dip side", {tilt(0, 30)}, {0.9, 0.6, 0.5}, air, -1, 0},
      {"a fault buried by later sediment offsets only the older rock",
       {fault(0, 45, 0.2, 0.2, false), sediment(0.95)}, {0.95, 0.65, 0.5}, sed, 1, 0},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(check_history(c.h), "") << c.what;
    const Rock r = Prepared(c.h).rock_at(c.p.x, c.p.y, c.p.z);
    EXPECT_EQ(r.kind, c.kind) << c.what;
    EXPECT_EQ(r.event, c.event) << c.what;
    EXPECT_EQ(r.unit, c.unit) << c.what;
  }
}

TEST(HistoryLink, RoundTripAndMalformedLinks) {
  const History h = {sediment(0.95), fault(12.5, 45, 0.2, 0.2, true), erosion(0.8, 0.1),
                     dike(0, 90, 0.4, 0.05), tilt(30, 10), fold(0, 1, 0.05, 0.1234567891)};
  const std::string link = history_to_link(h);
  EXPECT_EQ(link.rfind("sediment:0.95~fault:12.5,45,0.2,0.2,1~", 0), 0u) << link;
  History back;
  ASSERT_TRUE(history_from_link(link, back));
  ASSERT_EQ(back.size(), h.size());
  for (std::size_t i = 0; i < h.size(); ++i) {
    EXPECT_EQ(back[i].kind, h[i].kind);
    for (int p = 0; p < kind_info(h[i].kind).count; ++p) EXPECT_NEAR(back[i].values[p], h[i].values[p], 1e-9);
  }
  History empty = h;
  ASSERT_TRUE(history_from_link("", empty));
  EXPECT_TRUE(empty.empty());
  for (const char* bad : {"sediment", "sediment:", "sediment:0.9,4", "sediment:0.9,1.5", "sediment:0.9,1,2",
                          "erosion:0.8,0.1,2", "magma:1", "fault:0,45,0.2,0.2",
                          "sediment:0.9~", "sediment:x", "sediment:inf", "~sediment:0.9",
                          "tilt:1,2~tilt:1,2~tilt:1,2~tilt:1,2~tilt:1,2~tilt:1,2~tilt:1,2~tilt:1,2~tilt:1,2"}) {
    History kept = h;
    EXPECT_FALSE(history_from_link(bad, kept)) << bad;
    EXPECT_EQ(kept.size(), h.size()) << bad;
  }
}

// A sediment's own colour travels with it through the link and into the drawing; a link
// without colours (as every link was before them) gives the sediments their places' colours.
TEST(HistoryLink, SedimentColours) {
  History h = {sediment(0.9), sediment(1.05)};
  EXPECT_EQ(sediment_colour_of(h, 0), 0);
  EXPECT_EQ(sediment_colour_of(h, 1), 1);
  EXPECT_EQ(history_to_link(h), "sediment:0.9~sediment:1.05");
  h[0].colour = 3;
  h[1].colour = 0;
  const std::string link = history_to_link(h);
  EXPECT_EQ(link, "sediment:0.9,3~sediment:1.05,0");
  History back;
  ASSERT_TRUE(history_from_link(link, back));
  EXPECT_EQ(history_to_link(back), link);
  EXPECT_EQ(check_history(back), "");
  // The rock's colour is the event's; its unit is still its place in time.
  const Prepared p(back);
  const Rock lower = p.rock_at(0.5, 0.85, 0.5), upper = p.rock_at(0.5, 1.0, 0.5);
  EXPECT_EQ(lower.unit, 0);
  EXPECT_EQ(lower.colour, 3);
  EXPECT_EQ(upper.unit, 1);
  EXPECT_EQ(upper.colour, 0);
  std::uint8_t drawn[4], violet[4];
  rock_colour(lower, Look::solid, drawn);
  double rgb[3];
  sediment_colour(3, rgb);
  for (int k = 0; k < 3; ++k) violet[k] = static_cast<std::uint8_t>(rgb[k] * 255.0 + 0.5);
  EXPECT_TRUE(drawn[0] == violet[0] && drawn[1] == violet[1] && drawn[2] == violet[2]);
  History odd = {sediment(0.9)};
  odd[0].colour = 4;
  EXPECT_EQ(check_history(odd).rfind("Event 1 (Sedimentation): colour 4", 0), 0u) << check_history(odd);
}

// The generator is splitmix64: the reference sequence from seed 0, and doubles in range.
TEST(HistoryDraw, FixedSequence) {
  Draw d(0);
  EXPECT_EQ(d.next(), 0xE220A8397B1DCDAFull);
  EXPECT_EQ(d.next(), 0x6E789E6AA1B965F4ull);
  Draw e(42);
  for (int k = 0; k < 1000; ++k) {
    const double v = e.uniform(-2.0, 3.0);
    ASSERT_TRUE(v >= -2.0 && v < 3.0);
    const int n = e.below(7);
    ASSERT_TRUE(n >= 0 && n < 7);
  }
}

}  // namespace
