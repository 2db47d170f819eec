// Histories of geological events: a second model beside the 64 recipes.
//
// A history is the base rock (beds up to BASE_TOP) followed by up to MAX_EVENTS events in
// time order. The rock at a point today is found by running the history backwards from the
// newest event: faults, tilts and folds map the point to where it was before them, erosion
// answers air above its surface, sedimentation and dikes answer their own rock where the
// point was empty (or inside the slab) at their time, and the base rock answers at the
// bottom. One walk down the events per point, so evaluation is linear in the events; only
// air under a reverse fault's plane on the footwall's side walks the older events twice
// (it takes the hanging wall's rock at the plane above, so no cave is left under the
// overhang).
//
// Coordinates are the recipes' model coordinates: x and z horizontal over 0..1, y up, the
// block frame 0..BLOCK_TOP high. Angles are in degrees here. A strike is an azimuth in the
// x-z plane: strike 0 runs along +z and its planes dip toward +x; strike 90 runs along +x
// and dips toward -z (the dip direction is the strike turned a quarter turn).
//
// Folds are upright similar folds: the beds are shifted vertically by a sine across the
// trend, so a bed keeps its vertical thickness and its limbs thin measured perpendicular to
// the bed. Faults and tilts are rigid and keep every thickness.
//
// Everything lives in namespace geo (the program already has a global named history).
// Nothing here draws or holds global state; every function is a pure function of its
// arguments and gives the same bits natively and in WebAssembly (built with
// -ffp-contract=off, no library random distributions).
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace geo {

constexpr int MAX_EVENTS = 8;
constexpr double BLOCK_TOP = 1.2;  // the block frame's height, as the recipes draw it
constexpr double BASE_TOP = 0.75;  // the base rock's flat top (the recipes' level 15)

// The kinds of event. The first four share the program's process codes.
enum class EventKind : int {
  sedimentation = 1,
  erosion = 2,
  faulting = 3,
  volcano = 4,
  tilt = 5,
  fold = 6,
};
constexpr int KIND_COUNT = 6;
constexpr int MAX_PARAMETERS = 5;

// One parameter of a kind: its label, its range (a value outside is refused), the value
// an added event starts with (the recipes' own where the recipes have the process), and
// the step a slider moves by.
struct ParameterInfo {
  const char* label;
  double min, max, initial, step;
};

// A kind of event: its label, its word in a link and its parameters, in order.
struct KindInfo {
  EventKind kind;
  const char* label;
  const char* word;
  int count;
  ParameterInfo parameters[MAX_PARAMETERS];
};

// What a kind is; kind must be one of the six.
const KindInfo& kind_info(EventKind kind);
// The kind whose word is `word`, or false.
bool kind_from_word(const std::string& word, EventKind& kind);

// Parameter slots by kind (indices into Event::values).
namespace param {
constexpr int TOP = 0;  // sedimentation: the flat top
constexpr int LEVEL = 0, RELIEF = 1;  // erosion: mean level of the rough surface, depth of its dips
// faulting and volcano: a plane with strike, dip and position (offset of its trace at
// mid-height from the block's centre, along the dip direction)
constexpr int STRIKE = 0, DIP = 1, POSITION = 2;
constexpr int THROW = 3, REVERSE = 4;  // faulting: vertical offset; 1 when the hanging wall rises
constexpr int WIDTH = 3;               // volcano: the dike's thickness
constexpr int TILT_STRIKE = 0, TILT_DIP = 1;  // tilt about a horizontal axis through the centre
constexpr int TREND = 0, WAVELENGTH = 1, AMPLITUDE = 2, PHASE = 3;  // fold
}  // namespace param

struct Event {
  EventKind kind = EventKind::sedimentation;
  double values[MAX_PARAMETERS] = {0, 0, 0, 0, 0};
  // Sedimentation: which of the SEDIMENT_COLOURS colours the sediment is drawn in, or -1 for its
  // place among the sediments (the first laid red, then green, ochre, violet). Generated
  // exercises set it, so that the colours do not tell the order the sediments were laid in.
  int colour = -1;
};



// An event of `kind` with every parameter at its initial value.
Event initial_event(EventKind kind);

using History = std::vector<Event>;  // oldest first

constexpr int SEDIMENT_COLOURS = 4;  // red, green, ochre, violet

// The colour sediment event `event` of h is drawn in (0..SEDIMENT_COLOURS-1): its own, or
// its place among the sediments when it has none.
int sediment_colour_of(const History& h, int event);

// What the rock at a point is.
enum class RockKind : std::uint8_t { air = 0, base = 1, sediment = 2, volcanic = 3 };

struct Rock {
  RockKind kind = RockKind::air;
  // The event that made the rock (-1 for the base rock and for air).
  int event = -1;
  // Sediments and dikes are numbered in time order from 0, each kind on its own: the
  // second sediment is unit 1 and has a colour of its own.
  int unit = 0;
  // The height at which the rock was laid down (base rock and sediment; the stripes), 0
  // for volcanic rock and air.
  double height = 0.0;
  // Sediment: the colour it is drawn in (sediment_colour_of), 0 for the other rocks.
  int colour = 0;
};

// A history made ready for evaluation: planes, rotations and cones worked out once. Build
// it with prepare(); it keeps no reference to the history it came from.
class Prepared;

// Why a history cannot be, as a message for a reader in any language: an id ("" when it
// can be) and the values its words put in. "event" is the event's number (1 the oldest)
// and "kind" its kind's word ("fault"); "parameter" a parameter's label ("Dip"); "value",
// "min", "max", "throw", "most" and "colour" are numbers. Checks ranges, the event count, that
// faults and dikes meet the block, that an erosion surface cuts some rock, that a
// sediment is laid somewhere, and that no reverse throw lifts rock out of the block's
// frame. Ids: tooMany, noKind, outside, colour, notLaid, notWorn, faultMisses, throwLifts,
// dikeMisses.
struct HistoryProblem {
  std::string id;
  std::vector<std::pair<std::string, std::string>> values;
  // The value named `name`, "" when it has none.
  std::string value(const std::string& name) const;
};
HistoryProblem history_problem(const History& h);

// The English sentence of a problem, naming the event ("Event 2 (Faulting): ..."); "" for
// none. The page and the tools word the same ids from their tables of texts.
std::string problem_english(const HistoryProblem& p);

// problem_english(history_problem(h)).
std::string check_history(const History& h);

// Cones a dike stands up where it reaches the surface of its time: base centre, base
// radius and height, in the coordinates of that time.
struct Cone {
  double x, y, z, radius, height;
};

class Prepared {
 public:
  explicit Prepared(const History& h);

  // The rock at p today (all events).
  Rock rock_at(double x, double y, double z) const { return rock_before(count(), x, y, z); }
  // The rock at p after the first k events only (k = 0: the base rock alone).
  Rock rock_before(int k, double x, double y, double z) const;
  // The highest y in 0..BLOCK_TOP where there is rock after the first k events, at (x, z),
  // to within 0.04 / 256 below it; 0 when the column is empty. A column is rock from the
  // floor up to it (a reverse fault leaves no cave under its hanging wall), so the top
  // surface and the sides meet.
  double top_before(int k, double x, double z) const;
  double top_at(double x, double z) const { return top_before(count(), x, z); }
  // The level water stands at (the top of the latest sedimentation while it is the newest
  // event), or a negative number when there is none.
  double water_level() const;
  // The cones of every dike, in the coordinates of its own time, in time order; a cone
  // that later events moved, buried or wore away is answered as rock by rock_at, not here.
  const std::vector<Cone>& cones() const { return cones_; }
  // The cones that stand as they were made: those of dikes that no later event changed.
  std::vector<Cone> standing_cones() const;
  int count() const { return static_cast<int>(steps_.size()); }

  struct Vec {
    double x, y, z;
  };
  // One event, ready: what its inverse map needs.
  struct Step {
    EventKind kind;
    // Faulting and volcano: a point of the plane and its unit normal (toward the hanging
    // wall, which lies above the plane); faulting: the hanging wall's displacement.
    Vec point{0, 0, 0}, normal{0, 0, 0}, shift{0, 0, 0};
    double half_width = 0.0;
    bool reverse = false;  // faulting: the hanging wall rose
    // Tilt: axis through the centre along `along`; `across` the dip direction.
    // Fold: `across` the direction across the trend.
    Vec along{0, 0, 0}, across{0, 0, 0};
    double c = 1.0, s = 0.0;  // tilt: cosine and sine of the dip
    double amplitude = 0.0, wave = 0.0, phase = 0.0;  // fold
    double level = 0.0, relief = 0.0;  // sedimentation and erosion
    int first_cone = 0, cone_count = 0;  // volcano
    int unit = 0;  // sediments and dikes, each numbered from 0
    int colour = 0;  // sedimentation: the colour it is drawn in
  };

 private:
  std::vector<Step> steps_;
  std::vector<Cone> cones_;
  std::vector<int> cone_event_;  // the dike each cone belongs to
};

// The relief of the erosion surfaces, 0 to 0.1, at (x, z) (clamped to the block): the
// recipes' rough-face noise (the program's start-up noise field, entries 0..20 along x and
// z, added) interpolated between the lattice's 21 stations.
double relief_at(double x, double z);

// ---- Links ----------------------------------------------------------------------------------
// A history in a link: events oldest first, separated by "~", each its kind's word, ":"
// and its parameters separated by ",", e.g. "fault:0,45,0.2,0.2,0~erosion:0.6,0.1".
// Numbers are written with up to 9 significant digits. A sediment with a colour of its own
// (Event::colour) carries it as one more whole number, "sediment:0.95,2"; without it the
// sediment takes its place's colour, as links made before colours were drawn do.
std::string history_to_link(const History& h);
// Reads a link; false (and h untouched) when it is not one: unknown word, wrong number of
// parameters, a number that does not read. Does not check the history.
bool history_from_link(const std::string& link, History& h);

// A fixed pseudo-random sequence for drawing parameters: the same numbers natively and in
// WebAssembly for the same seed (splitmix64; uniform doubles from its top 53 bits).
class Draw {
 public:
  explicit Draw(std::uint64_t seed);
  std::uint64_t next();
  // A double in [lo, hi).
  double uniform(double lo, double hi);
  // An integer in [0, n), n >= 1.
  int below(int n);

 private:
  std::uint64_t state_;
};

}  // namespace geo
