// The exercise generator: kinds, parameters from the prefix's surface, the readability
// proof by drawing.
#include "history/generator.h"

#include <cmath>

#include "history/history_images.h"

namespace geo {

namespace {

constexpr int PROOF_SIDE = 32;     // texels across a side in the proof drawings
constexpr int PROOF_SURFACE = 17;  // stations across the top
constexpr int MAX_ATTEMPTS = 200;

// Values kept to three decimals, so that the link holds them exactly.
double rounded(double v) { return std::floor(v * 1000.0 + 0.5) / 1000.0; }

// The highest and lowest top of a history's surface on a 5 x 5 grid.
void top_range(const History& h, double& lowest, double& highest) {
  const Prepared p(h);
  lowest = BLOCK_TOP;
  highest = 0.0;
  for (int a = 0; a < 5; ++a) {
    for (int b = 0; b < 5; ++b) {
      const double t = p.top_at(a / 4.0, b / 4.0);
      lowest = t < lowest ? t : lowest;
      highest = t > highest ? t : highest;
    }
  }
}

std::vector<EventKind> kinds_for(Draw& d, Difficulty difficulty) {
  const EventKind processes[4] = {EventKind::sedimentation, EventKind::erosion, EventKind::faulting, EventKind::volcano};
  std::vector<EventKind> kinds;
  switch (difficulty) {
    case Difficulty::easy:
      kinds.assign(processes, processes + 4);
      break;
    case Difficulty::medium: {
      const int n = 4 + d.below(2);
      for (int k = 0; k < n; ++k) kinds.push_back(processes[d.below(4)]);
      break;
    }
    case Difficulty::hard:
      kinds = {EventKind::sedimentation, EventKind::sedimentation, d.below(2) == 0 ? EventKind::tilt : EventKind::fold,
               processes[1 + d.below(3)], processes[1 + d.below(3)], processes[1 + d.below(3)]};
      break;
  }
  // A fixed shuffle (Fisher-Yates from the generator), then the easy ones keep three.
  for (int k = static_cast<int>(kinds.size()) - 1; k > 0; --k) std::swap(kinds[k], kinds[d.below(k + 1)]);
  if (difficulty == Difficulty::easy) kinds.resize(3);
  return kinds;
}

Event event_for(Draw& d, EventKind kind, const History& before, Difficulty difficulty) {
  Event e = initial_event(kind);
  double lowest, highest;
  top_range(before, lowest, highest);
  double* v = e.values;
  switch (kind) {
    case EventKind::sedimentation:
      v[param::TOP] = std::fmin(1.1, highest + d.uniform(0.05, 0.15));
      break;
    case EventKind::erosion:
      v[param::LEVEL] = highest - d.uniform(0.05, 0.2);
      v[param::RELIEF] = d.uniform(0.03, 0.12);
      break;
    case EventKind::faulting:
      v[param::STRIKE] = d.uniform(0.0, 360.0);
      v[param::DIP] = d.uniform(35.0, 75.0);
      v[param::POSITION] = d.uniform(-0.25, 0.25);
      v[param::REVERSE] = difficulty != Difficulty::easy && d.below(4) == 0 ? 1.0 : 0.0;
      v[param::THROW] = v[param::REVERSE] != 0.0 ? d.uniform(0.06, 0.15) : d.uniform(0.08, 0.25);
      break;
    case EventKind::volcano:
      v[param::STRIKE] = d.uniform(0.0, 360.0);
      v[param::DIP] = d.uniform(60.0, 90.0);
      v[param::POSITION] = d.uniform(-0.35, 0.35);
      v[param::WIDTH] = d.uniform(0.04, 0.1);
      break;
    case EventKind::tilt:
      v[param::TILT_STRIKE] = d.uniform(0.0, 360.0);
      v[param::TILT_DIP] = d.uniform(10.0, 30.0);
      break;
    case EventKind::fold:
      v[param::TREND] = d.uniform(0.0, 360.0);
      v[param::WAVELENGTH] = d.uniform(0.6, 1.5);
      v[param::AMPLITUDE] = d.uniform(0.04, 0.1);
      v[param::PHASE] = d.uniform(0.0, 360.0);
      break;
  }
  for (int k = 0; k < kind_info(kind).count; ++k) v[k] = rounded(v[k]);
  return e;
}

// The proof drawing: the four sides and the top, Stripes (the bedding shows as well as
// the rocks).
std::vector<std::uint8_t> proof_drawing(const History& h) {
  const Prepared p(h);
  std::vector<std::uint8_t> texels;
  for (int f = 0; f < 4; ++f) {
    const Image im = face_image(p, f, PROOF_SIDE, PROOF_SIDE, Look::stripes);
    texels.insert(texels.end(), im.rgba.begin(), im.rgba.end());
  }
  const Surface s = top_surface(p, PROOF_SURFACE, Look::stripes);
  texels.insert(texels.end(), s.texture.rgba.begin(), s.texture.rgba.end());
  return texels;
}

double share_differing(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
  std::size_t differ = 0;
  for (std::size_t k = 0; k < a.size(); k += 4) {
    if (a[k] != b[k] || a[k + 1] != b[k + 1] || a[k + 2] != b[k + 2] || a[k + 3] != b[k + 3]) ++differ;
  }
  return static_cast<double>(differ) / static_cast<double>(a.size() / 4);
}

// Superposition always (the younger on top of the older, the base rock at the bottom);
// cross-cutting relationships for faults and dikes; original horizontality for tilted or
// folded beds; an unconformity for a sediment laid on a worn surface, angular where the
// beds under it were tilted or folded first.
std::vector<std::string> principles_of(const History& h) {
  bool cuts = false, bent = false, worn = false, unconformity = false, angular = false;
  for (const Event& e : h) {
    switch (e.kind) {
      case EventKind::sedimentation:
        unconformity = unconformity || worn || bent;
        angular = angular || bent;
        break;
      case EventKind::erosion: worn = true; break;
      case EventKind::faulting:
      case EventKind::volcano: cuts = true; break;
      case EventKind::tilt:
      case EventKind::fold: bent = true; break;
    }
  }
  std::vector<std::string> out = {"superposition"};
  if (cuts) out.push_back("cross-cutting relationships");
  if (bent) out.push_back("original horizontality");
  if (angular) out.push_back("angular unconformity");
  else if (unconformity) out.push_back("unconformity");
  return out;
}

}  // namespace

double drawing_difference(const History& a, const History& b) {
  const bool a_ok = check_history(a).empty(), b_ok = check_history(b).empty();
  if (a_ok != b_ok) return 1.0;
  if (!a_ok) return 0.0;
  return share_differing(proof_drawing(a), proof_drawing(b));
}

namespace {

// The sediments' colours, drawn: a shuffle of the colours, dealt to the sediments in the
// order they were laid, so that no colour stands for a place in time. Before the proof,
// which then sees the block as the student will.
void deal_colours(Draw& d, History& h) {
  int colours[SEDIMENT_COLOURS];
  for (int k = 0; k < SEDIMENT_COLOURS; ++k) colours[k] = k;
  for (int k = SEDIMENT_COLOURS - 1; k > 0; --k) std::swap(colours[k], colours[d.below(k + 1)]);
  int next = 0;
  for (Event& e : h) {
    if (e.kind == EventKind::sedimentation) e.colour = colours[next++ % SEDIMENT_COLOURS];
  }
}

// Draws exercises with kinds(d) and parameters as for `parameters` until one passes the
// proof: the one loop behind every series, by difficulty or by chosen events.
template <typename Kinds>
Exercise proven_exercise(Draw& d, const Kinds& kinds, Difficulty parameters) {
  for (int attempt = 1; attempt <= MAX_ATTEMPTS; ++attempt) {
    Exercise e;
    e.attempts = attempt;
    for (EventKind kind : kinds(d)) e.history.push_back(event_for(d, kind, e.history, parameters));
    deal_colours(d, e.history);
    if (!check_history(e.history).empty()) continue;
    const std::vector<std::uint8_t> drawn = proof_drawing(e.history);
    const int n = static_cast<int>(e.history.size());
    bool readable = true;
    for (int k = 0; k < n && readable; ++k) {
      History without = e.history;
      without.erase(without.begin() + k);
      // An event whose removal leaves a history that cannot be has shown itself too.
      readable = !check_history(without).empty() || share_differing(drawn, proof_drawing(without)) >= MARK_SHARE;
    }
    for (int i = 0; i < n && readable; ++i) {
      for (int j = i + 1; j < n && readable; ++j) {
        History swapped = e.history;
        std::swap(swapped[i], swapped[j]);
        if (!check_history(swapped).empty()) continue;  // the other order cannot be
        const double share = share_differing(drawn, proof_drawing(swapped));
        if (share < SAME_SHARE) e.either_order.push_back({i, j});
        else if (share < MARK_SHARE) readable = false;  // a swap that barely shows: not fair
      }
    }
    if (!readable) continue;
    e.principles = principles_of(e.history);
    return e;
  }
  return Exercise{};  // not reached for the ranges above (the tests draw thousands)
}

// A chosen number of events: one sediment at least, with bends one tilt or fold, the rest
// of the four processes; a kind at most twice and never twice in a row.
std::vector<EventKind> kinds_chosen(Draw& d, const Choice& choice) {
  const EventKind processes[4] = {EventKind::sedimentation, EventKind::erosion, EventKind::faulting, EventKind::volcano};
  const int n = choice.events < 3 ? 3 : choice.events > 6 ? 6 : choice.events;
  std::vector<EventKind> kinds = {EventKind::sedimentation};
  if (choice.bends) kinds.push_back(d.below(2) == 0 ? EventKind::tilt : EventKind::fold);
  while (static_cast<int>(kinds.size()) < n) {
    const EventKind k = processes[d.below(4)];
    int count = 0;
    for (EventKind other : kinds) count += other == k;
    if (count < 2) kinds.push_back(k);
  }
  // Dealt one by one, each of another kind than the one before; a deal that runs into a
  // dead end (only the last kind left) is dealt again.
  std::vector<EventKind> dealt;
  for (int attempt = 0; attempt < 64; ++attempt) {
    std::vector<EventKind> left = kinds;
    dealt.clear();
    while (!left.empty()) {
      std::vector<int> fits;
      for (int k = 0; k < static_cast<int>(left.size()); ++k)
        if (dealt.empty() || left[k] != dealt.back()) fits.push_back(k);
      if (fits.empty()) break;
      const int pick = fits[d.below(static_cast<int>(fits.size()))];
      dealt.push_back(left[pick]);
      left.erase(left.begin() + pick);
    }
    if (left.empty()) return dealt;
  }
  return kinds;
}

// One generator per exercise, so that exercise n is the same whatever came before it.
std::uint64_t exercise_seed(std::uint64_t seed, int number) {
  return seed * 0x9E3779B97F4A7C15ull + static_cast<std::uint64_t>(number) * 0xD1B54A32D192ED03ull;
}

}  // namespace

Exercise generate_exercise(std::uint64_t seed, int number, Difficulty difficulty) {
  Draw d(exercise_seed(seed, number) + static_cast<std::uint64_t>(difficulty));
  return proven_exercise(d, [difficulty](Draw& draw) { return kinds_for(draw, difficulty); }, difficulty);
}

Exercise generate_exercise(std::uint64_t seed, int number, const Choice& choice) {
  // Apart from the difficulties' series: another constant for each choice.
  Draw d(exercise_seed(seed, number) + 0xC401CE00ull + static_cast<std::uint64_t>(choice.events * 2 + choice.bends));
  return proven_exercise(d, [&choice](Draw& draw) { return kinds_chosen(draw, choice); }, Difficulty::medium);
}

bool order_accepted(const Exercise& e, const std::vector<int>& order) {
  const int n = static_cast<int>(e.history.size());
  if (static_cast<int>(order.size()) != n) return false;
  std::vector<bool> seen(n, false);
  bool same = true;
  for (int k = 0; k < n; ++k) {
    if (order[k] < 0 || order[k] >= n || seen[order[k]]) return false;
    seen[order[k]] = true;
    same = same && order[k] == k;
  }
  if (same) return true;
  History other;
  for (int k : order) other.push_back(e.history[k]);
  return check_history(other).empty() && drawing_difference(e.history, other) < SAME_SHARE;
}

}  // namespace geo
