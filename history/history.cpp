// The history model: kinds and their parameters, the prepared steps, the backward walk
// that finds the rock at a point, the surface of a time, the checks and the link format.
#include "history/history.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace geo {

namespace {

constexpr double PI = 3.14159265358979323846;
constexpr double CENTRE = 0.5;  // planes and tilt axes are placed from the block's centre

using Vec = Prepared::Vec;
Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec operator*(double s, Vec a) { return {s * a.x, s * a.y, s * a.z}; }
double dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

double radians(double degrees) { return degrees * (PI / 180.0); }

// Sine and cosine from + - * alone, so that natively and in WebAssembly (whose libm is
// another one) every answer has the same bits: Cody-Waite reduction by pi/2, then the
// Taylor polynomials to the 17th and 18th power on |r| <= pi/4 (error below 1e-17),
// evaluated by Horner's rule.
void sin_cos(double a, double& s, double& c) {
  constexpr double TWO_OVER_PI = 0.63661977236758134308;
  constexpr double PIO2_HI = 1.5707963267341256e+00;  // pi/2 in 33 bits
  constexpr double PIO2_LO = 6.0771005065061922e-11;  // the rest of pi/2
  const double k = std::floor(a * TWO_OVER_PI + 0.5);
  const double r = (a - k * PIO2_HI) - k * PIO2_LO;
  const double z = r * r;
  // 1/n! for the odd and even powers.
  const double sin_r = r * (1.0 + z * (-1.0 / 6 + z * (1.0 / 120 + z * (-1.0 / 5040 + z * (1.0 / 362880 +
                    z * (-1.0 / 39916800 + z * (1.0 / 6227020800.0 + z * (-1.0 / 1307674368000.0 +
                    z * (1.0 / 355687428096000.0)))))))));
  const double cos_r = 1.0 + z * (-1.0 / 2 + z * (1.0 / 24 + z * (-1.0 / 720 + z * (1.0 / 40320 +
                    z * (-1.0 / 3628800 + z * (1.0 / 479001600 + z * (-1.0 / 87178291200.0 +
                    z * (1.0 / 20922789888000.0 + z * (-1.0 / 6402373705728000.0)))))))));
  switch (static_cast<long long>(k) & 3) {
    case 0: s = sin_r, c = cos_r; break;
    case 1: s = cos_r, c = -sin_r; break;
    case 2: s = -sin_r, c = -cos_r; break;
    default: s = -cos_r, c = sin_r; break;
  }
}
double sine(double a) {
  double s, c;
  sin_cos(a, s, c);
  return s;
}
double cosine(double a) {
  double s, c;
  sin_cos(a, s, c);
  return c;
}

// Strike direction and dip direction (a quarter turn from it), horizontal unit vectors.
Vec strike_vector(double strike) {
  const double a = radians(strike);
  return {sine(a), 0.0, cosine(a)};
}
Vec dip_vector(double strike) {
  const double a = radians(strike);
  return {cosine(a), 0.0, -sine(a)};
}

const KindInfo KINDS[KIND_COUNT] = {
    {EventKind::sedimentation, "Sedimentation", "sediment", 1, {{"Top", 0.3, 1.1, 0.95, 0.01}}},
    {EventKind::erosion,
     "Erosion",
     "erosion",
     2,
     {{"Level", 0.1, 1.1, 0.8, 0.01}, {"Relief", 0.0, 0.2, 0.1, 0.01}}},
    {EventKind::faulting,
     "Faulting",
     "fault",
     5,
     {{"Strike", 0.0, 360.0, 0.0, 1.0},
      {"Dip", 20.0, 80.0, 45.0, 1.0},
      {"Position", -1.0, 1.0, 0.2, 0.01},
      {"Throw", 0.02, 0.5, 0.2, 0.01},
      {"Reverse", 0.0, 1.0, 0.0, 1.0}}},
    {EventKind::volcano,
     "Volcano",
     "dike",
     4,
     {{"Strike", 0.0, 360.0, 0.0, 1.0},
      {"Dip", 20.0, 90.0, 90.0, 1.0},
      {"Position", -1.0, 1.0, 0.4, 0.01},
      {"Width", 0.02, 0.2, 0.05, 0.01}}},
    {EventKind::tilt, "Tilt", "tilt", 2, {{"Strike", 0.0, 360.0, 0.0, 1.0}, {"Dip", 0.0, 60.0, 20.0, 1.0}}},
    {EventKind::fold,
     "Fold",
     "fold",
     4,
     {{"Trend", 0.0, 360.0, 0.0, 1.0},
      {"Wavelength", 0.25, 2.0, 1.0, 0.01},
      {"Amplitude", 0.0, 0.25, 0.08, 0.01},
      {"Phase", 0.0, 360.0, 0.0, 1.0}}},
};

// The program's start-up noise field, made again here so that the model reads no global
// state: a 32-bit LCG from state 1, the first output for entry 99, then entries 98 down to
// 0, each output * 0.05 / 32768 stored as float. Only entries 0..20 are used.
struct ReliefTable {
  float values[100];
  ReliefTable() {
    std::uint32_t state = 1;
    auto next = [&state]() {
      state = state * 214013u + 2531011u;
      return static_cast<int>((state >> 16) & 0x7FFF);
    };
    values[99] = static_cast<float>(next() * 0.05 / 32768.0);
    for (int i = 98; i >= 0; --i) values[i] = static_cast<float>(next() * 0.05 / 32768.0);
  }
};
// Made before main (nothing else is made from it at that time), so that a lookup pays
// no guard.
const ReliefTable RELIEF;

double station_noise(double t) {
  const float* v = RELIEF.values;
  if (!(t > 0.0)) return v[0];
  if (t >= 1.0) return v[20];
  const double s = t * 20.0;
  const int i = static_cast<int>(s);
  const double f = s - i;
  return v[i] + (v[i + 1] - v[i]) * f;
}

}  // namespace

const KindInfo& kind_info(EventKind kind) { return KINDS[static_cast<int>(kind) - 1]; }

bool kind_from_word(const std::string& word, EventKind& kind) {
  for (const KindInfo& k : KINDS) {
    if (word == k.word) {
      kind = k.kind;
      return true;
    }
  }
  return false;
}

Event initial_event(EventKind kind) {
  Event e;
  e.kind = kind;
  const KindInfo& info = kind_info(kind);
  for (int k = 0; k < info.count; ++k) e.values[k] = info.parameters[k].initial;
  return e;
}

double relief_at(double x, double z) { return station_noise(x) + station_noise(z); }

int sediment_colour_of(const History& h, int event) {
  if (h[event].colour >= 0) return h[event].colour % SEDIMENT_COLOURS;
  int unit = 0;
  for (int k = 0; k < event; ++k) unit += h[k].kind == EventKind::sedimentation;
  return unit % SEDIMENT_COLOURS;
}

// ---- Prepared steps -------------------------------------------------------------------------


Prepared::Prepared(const History& h) {
  int sediments = 0, dikes = 0;
  for (const Event& e : h) {
    const int index = static_cast<int>(&e - h.data());
    Step st;
    st.kind = e.kind;
    const double* v = e.values;
    switch (e.kind) {
      case EventKind::sedimentation:
        st.level = v[param::TOP];
        st.unit = sediments++;
        st.colour = sediment_colour_of(h, index);
        break;
      case EventKind::erosion:
        st.level = v[param::LEVEL];
        // Relief 0.1 is the recipes' rough face (two noise entries of up to 0.05).
        st.relief = v[param::RELIEF] / 0.1;
        break;
      case EventKind::faulting:
      case EventKind::volcano: {
        const double dip = radians(v[param::DIP]);
        const Vec h = dip_vector(v[param::STRIKE]);
        st.point = Vec{CENTRE, CENTRE, CENTRE} + v[param::POSITION] * h;
        st.normal = sine(dip) * h + Vec{0.0, cosine(dip), 0.0};
        if (e.kind == EventKind::faulting) {
          // Down-dip unit vector; the slip along it whose vertical part is the throw.
          const Vec down = cosine(dip) * h - Vec{0.0, sine(dip), 0.0};
          const double slip = v[param::THROW] / sine(dip);
          st.reverse = v[param::REVERSE] != 0.0;
          st.shift = (st.reverse ? -slip : slip) * down;
        } else {
          st.half_width = v[param::WIDTH] / 2.0;
          st.unit = dikes++;
        }
        break;
      }
      case EventKind::tilt: {
        const double dip = radians(v[param::TILT_DIP]);
        st.along = strike_vector(v[param::TILT_STRIKE]);
        st.across = dip_vector(v[param::TILT_STRIKE]);
        st.c = cosine(dip);
        st.s = sine(dip);
        break;
      }
      case EventKind::fold:
        st.across = dip_vector(v[param::TREND]);
        st.amplitude = v[param::AMPLITUDE];
        st.wave = 2.0 * PI / v[param::WAVELENGTH];
        st.phase = radians(v[param::PHASE]);
        break;
    }
    if (e.kind == EventKind::volcano) {
      // Cones where the dike's mid-plane reaches the surface of its time: three along the
      // strike, as the recipes stand them, each moved across until it sits on the plane at
      // the surface's height there.
      const int k = count();
      const double dip = radians(e.values[param::DIP]);
      const Vec along = strike_vector(e.values[param::STRIKE]);
      const Vec h = dip_vector(e.values[param::STRIKE]);
      const double cot = cosine(dip) / sine(dip);
      st.first_cone = static_cast<int>(cones_.size());
      for (double t : {-0.425, 0.0, 0.428}) {
        double y = CENTRE;
        Vec at{0, 0, 0};
        for (int pass = 0; pass < 4; ++pass) {
          const double a = e.values[param::POSITION] - (y - CENTRE) * cot;
          at = Vec{CENTRE, 0.0, CENTRE} + a * h + t * along;
          y = top_before(k, at.x, at.z);
        }
        if (at.x < 0.0 || at.x > 1.0 || at.z < 0.0 || at.z > 1.0 || y <= 0.0) continue;
        cones_.push_back({at.x, y - 0.005, at.z, 0.07, 0.1});
        cone_event_.push_back(k);
      }
      st.cone_count = static_cast<int>(cones_.size()) - st.first_cone;
    }
    steps_.push_back(st);
  }
}

Rock Prepared::rock_before(int k, double x, double y, double z) const {
  Vec q{x, y, z};
  for (int i = k - 1; i >= 0; --i) {
    const Step& st = steps_[i];
    switch (st.kind) {
      case EventKind::faulting: {
        // The slip is parallel to the plane: the side is the same before and after it.
        const double side = dot(st.normal, q - st.point);
        if (side > 0.0) {
          q = q - st.shift;
          break;
        }
        if (!st.reverse) break;
        // A reverse fault pushes its hanging wall out over the footwall's surface. It leaves
        // no cave under it: air of the footwall below the plane holds the hanging wall's rock
        // at the plane straight above (the overhang has settled onto the footwall). Open air
        // stays air, as the hanging wall has no rock at the plane there; only such air walks
        // the older events a second time.
        const Rock older = rock_before(i, q.x, q.y, q.z);
        if (older.kind != RockKind::air) return older;
        const Vec above = Vec{q.x, q.y - side / st.normal.y, q.z} - st.shift;
        return rock_before(i, above.x, above.y, above.z);
      }
      case EventKind::tilt: {
        const Vec r = q - Vec{CENTRE, CENTRE, CENTRE};
        const double a = dot(r, st.across), b = r.y, c = dot(r, st.along);
        const double a0 = a * st.c - b * st.s, b0 = a * st.s + b * st.c;
        q = Vec{CENTRE, CENTRE, CENTRE} + a0 * st.across + c * st.along + Vec{0.0, b0, 0.0};
        break;
      }
      case EventKind::fold:
        q.y -= st.amplitude * sine(st.wave * dot(q - Vec{CENTRE, 0.0, CENTRE}, st.across) + st.phase);
        break;
      case EventKind::erosion:
        if (q.y > st.level - st.relief * relief_at(q.x, q.z)) return Rock{};
        break;
      case EventKind::sedimentation: {
        const Rock older = rock_before(i, q.x, q.y, q.z);
        if (older.kind == RockKind::air && q.y <= st.level) return Rock{RockKind::sediment, i, st.unit, q.y, st.colour};
        return older;
      }
      case EventKind::volcano: {
        const Rock older = rock_before(i, q.x, q.y, q.z);
        const Rock dike{RockKind::volcanic, i, st.unit, 0.0};
        if (older.kind != RockKind::air) {
          return std::fabs(dot(st.normal, q - st.point)) <= st.half_width ? dike : older;
        }
        for (int c = st.first_cone; c < st.first_cone + st.cone_count; ++c) {
          const Cone& cone = cones_[c];
          const double up = q.y - cone.y;
          if (up < 0.0 || up > cone.height) continue;
          const double dx = q.x - cone.x, dz = q.z - cone.z;
          const double r = cone.radius * (1.0 - up / cone.height);
          if (dx * dx + dz * dz <= r * r) return dike;
        }
        return older;
      }
    }
  }
  if (q.y <= BASE_TOP) return Rock{RockKind::base, -1, 0, q.y};
  return Rock{};
}

double Prepared::top_before(int k, double x, double z) const {
  // Down from the frame's top in steps finer than the thinnest body that can stand above
  // the rock around it (a dike's cone is 0.1 high; sediment always lies on rock), then
  // halving the last step to 0.04 / 2^8 (a 30th of a texel of a 256-texel side).
  constexpr double STEP = 0.04;
  constexpr int STEPS = 30;  // BLOCK_TOP / STEP
  if (rock_before(k, x, BLOCK_TOP, z).kind != RockKind::air) return BLOCK_TOP;
  for (int j = STEPS - 1; j >= 0; --j) {
    const double y = j * STEP;
    if (rock_before(k, x, y, z).kind == RockKind::air) continue;
    double lo = y, hi = y + STEP;
    for (int pass = 0; pass < 8; ++pass) {
      const double mid = 0.5 * (lo + hi);
      if (rock_before(k, x, mid, z).kind == RockKind::air) hi = mid;
      else lo = mid;
    }
    return lo;
  }
  return 0.0;
}

double Prepared::water_level() const {
  if (steps_.empty() || steps_.back().kind != EventKind::sedimentation) return -1.0;
  return steps_.back().level;
}

std::vector<Cone> Prepared::standing_cones() const {
  std::vector<Cone> out;
  for (std::size_t c = 0; c < cones_.size(); ++c) {
    if (cone_event_[c] == count() - 1) out.push_back(cones_[c]);
  }
  return out;
}

// ---- Checks ---------------------------------------------------------------------------------

namespace {

std::string number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", v);
  return text;
}

// Whether a plane (point, normal) passes between the corners of the box 0..1, y0..y1, 0..1.
bool plane_meets_box(Vec point, Vec normal, double y0, double y1) {
  bool below = false, above = false;
  for (int corner = 0; corner < 8; ++corner) {
    const Vec p{double(corner & 1), (corner & 2) ? y1 : y0, double((corner >> 2) & 1)};
    const double d = dot(normal, p - point);
    below = below || d <= 0.0;
    above = above || d >= 0.0;
  }
  return below && above;
}

}  // namespace

HistoryProblem history_problem(const History& h) {
  if (h.size() > static_cast<std::size_t>(MAX_EVENTS)) {
    return {"tooMany", {{"most", std::to_string(MAX_EVENTS)}}};
  }
  for (std::size_t i = 0; i < h.size(); ++i) {
    const Event& e = h[i];
    const int code = static_cast<int>(e.kind);
    if (code < 1 || code > KIND_COUNT) return {"noKind", {{"event", std::to_string(i + 1)}}};
    const KindInfo& info = kind_info(e.kind);
    for (int p = 0; p < info.count; ++p) {
      const ParameterInfo& range = info.parameters[p];
      const double v = e.values[p];
      const bool whole = range.step == 1.0 && range.max - range.min == 1.0;
      if (!(v >= range.min && v <= range.max) || (whole && v != range.min && v != range.max)) {
        return {"outside",
                {{"event", std::to_string(i + 1)},
                 {"kind", info.word},
                 {"parameter", range.label},
                 {"value", number(v)},
                 {"min", number(range.min)},
                 {"max", number(range.max)}}};
      }
    }
    if (e.colour < -1 || e.colour >= SEDIMENT_COLOURS || (e.colour >= 0 && e.kind != EventKind::sedimentation)) {
      return {"colour",
              {{"event", std::to_string(i + 1)},
               {"kind", kind_info(e.kind).word},
               {"colour", std::to_string(e.colour)},
               {"max", std::to_string(SEDIMENT_COLOURS - 1)}}};
    }
  }
  const Prepared prepared(h);
  // Heights of the surface before each event on a coarse grid: what the event works on.
  constexpr int GRID = 9;
  for (std::size_t i = 0; i < h.size(); ++i) {
    const Event& e = h[i];
    const int k = static_cast<int>(i);
    const auto named = [&](const char* id) {
      return HistoryProblem{id, {{"event", std::to_string(k + 1)}, {"kind", kind_info(e.kind).word}}};
    };
    double lowest = BLOCK_TOP, highest = 0.0;
    bool cut = false;
    for (int a = 0; a < GRID; ++a) {
      for (int b = 0; b < GRID; ++b) {
        const double x = a / double(GRID - 1), z = b / double(GRID - 1);
        const double top = prepared.top_before(k, x, z);
        if (top < lowest) lowest = top;
        if (top > highest) highest = top;
        if (e.kind == EventKind::erosion &&
            top > e.values[param::LEVEL] - e.values[param::RELIEF] / 0.1 * relief_at(x, z)) {
          cut = true;
        }
      }
    }
    const double dip = radians(e.values[param::DIP]);
    const Vec normal = sine(dip) * dip_vector(e.values[param::STRIKE]) + Vec{0.0, cosine(dip), 0.0};
    const Vec point = Vec{CENTRE, CENTRE, CENTRE} + e.values[param::POSITION] * dip_vector(e.values[param::STRIKE]);
    switch (e.kind) {
      case EventKind::sedimentation:
        if (e.values[param::TOP] <= lowest) return named("notLaid");
        break;
      case EventKind::erosion:
        if (!cut) return named("notWorn");
        break;
      case EventKind::faulting:
        if (!plane_meets_box(point, normal, 0.0, highest)) return named("faultMisses");
        if (e.values[param::REVERSE] != 0.0 && highest + e.values[param::THROW] > BLOCK_TOP) {
          HistoryProblem p = named("throwLifts");
          p.values.emplace_back("throw", number(e.values[param::THROW]));
          return p;
        }
        break;
      case EventKind::volcano:
        if (!plane_meets_box(point, normal, 0.0, highest)) return named("dikeMisses");
        break;
      case EventKind::tilt:
      case EventKind::fold:
        break;
    }
  }
  return {};
}

std::string HistoryProblem::value(const std::string& name) const {
  for (const auto& [key, v] : values)
    if (key == name) return v;
  return "";
}

std::string problem_english(const HistoryProblem& p) {
  if (p.id.empty()) return "";
  if (p.id == "tooMany") return "A history holds at most " + p.value("most") + " events";
  if (p.id == "noKind") return "Event " + p.value("event") + ": no such kind of event";
  EventKind kind = EventKind::sedimentation;
  kind_from_word(p.value("kind"), kind);
  const std::string name = "Event " + p.value("event") + " (" + kind_info(kind).label + ")";
  if (p.id == "outside")
    return name + ": " + p.value("parameter") + " " + p.value("value") + " is outside " + p.value("min") + " to " +
           p.value("max");
  if (p.id == "colour") return name + ": colour " + p.value("colour") + " is not one of 0 to " + p.value("max");
  if (p.id == "notLaid") return name + ": its top is below all the rock, so nothing is laid";
  if (p.id == "notWorn") return name + ": its surface is above all the rock, so nothing is worn away";
  if (p.id == "faultMisses") return name + ": the fault plane misses the block";
  if (p.id == "throwLifts") return name + ": a throw of " + p.value("throw") + " lifts the hanging wall out of the block";
  if (p.id == "dikeMisses") return name + ": the dike misses the block";
  return name;
}

std::string check_history(const History& h) { return problem_english(history_problem(h)); }

// ---- Links ----------------------------------------------------------------------------------

std::string history_to_link(const History& h) {
  std::string out;
  for (std::size_t i = 0; i < h.size(); ++i) {
    const KindInfo& info = kind_info(h[i].kind);
    if (i > 0) out += '~';
    out += info.word;
    out += ':';
    for (int p = 0; p < info.count; ++p) {
      if (p > 0) out += ',';
      out += number(h[i].values[p]);
    }
    if (h[i].kind == EventKind::sedimentation && h[i].colour >= 0) out += ',' + std::to_string(h[i].colour);
  }
  return out;
}

bool history_from_link(const std::string& link, History& h) {
  History read;
  std::size_t at = 0;
  while (at < link.size()) {
    std::size_t end = link.find('~', at);
    if (end == std::string::npos) end = link.size();
    const std::string item = link.substr(at, end - at);
    const std::size_t colon = item.find(':');
    EventKind kind;
    if (colon == std::string::npos || !kind_from_word(item.substr(0, colon), kind)) return false;
    Event e = initial_event(kind);
    // A sediment may carry its colour as one number more.
    std::vector<double> numbers;
    for (std::size_t p0 = colon + 1;;) {
      std::size_t p1 = item.find(',', p0);
      if (p1 == std::string::npos) p1 = item.size();
      const std::string text = item.substr(p0, p1 - p0);
      char* stop = nullptr;
      const double v = std::strtod(text.c_str(), &stop);
      if (text.empty() || *stop != '\0' || !std::isfinite(v)) return false;
      numbers.push_back(v);
      if (p1 == item.size()) break;
      p0 = p1 + 1;
    }
    const int count = kind_info(kind).count;
    const bool coloured = kind == EventKind::sedimentation && static_cast<int>(numbers.size()) == count + 1;
    if (static_cast<int>(numbers.size()) != count && !coloured) return false;
    for (int p = 0; p < count; ++p) e.values[p] = numbers[p];
    if (coloured) {
      const double c = numbers[count];
      if (!(c >= 0.0 && c < SEDIMENT_COLOURS) || c != std::floor(c)) return false;
      e.colour = static_cast<int>(c);
    }
    read.push_back(e);
    if (read.size() > static_cast<std::size_t>(MAX_EVENTS)) return false;
    at = end + 1;
    if (end == link.size() - 1) return false;  // a trailing "~"
  }
  h = read;
  return true;
}

// ---- Draw -----------------------------------------------------------------------------------

Draw::Draw(std::uint64_t seed) : state_(seed) {}

// splitmix64: a fixed algorithm, the same on every standard library.
std::uint64_t Draw::next() {
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

double Draw::uniform(double lo, double hi) {
  const double unit = static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0);
  return lo + (hi - lo) * unit;
}

int Draw::below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }

}  // namespace geo
