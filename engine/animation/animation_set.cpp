/*
 * Turns animation JSON into an AnimationSet and computes part poses from its clips.
 * LoadAnimationSet fetches the parsed JSON, runs SetReader over it and caches the outcome by
 * resource root and path. The reader resolves names as it goes: parameters to hashes, states and
 * parts to indices, so playback needs no text lookups for them. EvaluateClip then sums a clip's
 * channels into one PartPose per part, and MixPose blends two such poses.
 */
#include "engine/animation/animation_set.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <sstream>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "platform/animation.h"
#include "platform/log.h"

namespace engine {

// The index found here is what exits, transitions and the default state store, so the order of
// states must not change after reading.
int AnimationSet::FindState(std::string_view name) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == name) return static_cast<int>(i);
  return -1;
}

int AnimationSet::FindStateByValue(int value) const {
  // hasValue is tested because a state without a value still holds 0 and would otherwise match a
  // search for 0.
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].hasValue && states[i].value == value) return static_cast<int>(i);
  return -1;
}

namespace {
// A whole JSON number that an int holds (a plain cast would wrap larger ones).
bool FitsInt(const Json& j) {
  // A number written with a fraction, such as 1.0, is stored as a float and is refused here.
  if (!j.is_number_integer()) return false;
  // Large unsigned values are compared unsigned: 2^64 - 1 read as int64_t would become -1 and pass
  // the signed check.
  if (j.is_number_unsigned()) return j.get<uint64_t>() <= static_cast<uint64_t>(INT32_MAX);
  return j.get<int64_t>() >= INT32_MIN && j.get<int64_t>() <= INT32_MAX;
}

constexpr float PI = 3.14159265358979f;

// Stream formatting gives 1.5 where std::to_string would give 1.500000, which keeps the fault
// messages short.
std::string Text(float v) {
  std::ostringstream out;
  out << v;
  return out.str();
}

// Reads one set; the first fault wins and stops the read.
class SetReader {
 public:
  explicit SetReader(AnimationSet& set) : set(set) {}

  std::string Read(const Json& root) {
    if (!root.is_object()) return "(file): expected an object";
    if (!Keys(root, "", {"integers", "floats", "triggers", "defaultState", "blendTime", "transitions", "states"}))
      return error;
    // Each step returns false after a fault, so the chain stops there. States check their
    // parameter names against the declared ones, and the default state and transitions look up
    // states, so this order must stay. The result of the chain is dropped because the error text
    // already carries it.
    ReadParameters(root) && ReadStates(root) && ReadDefault(root) && ReadTransitions(root);
    return error;
  }

 private:
  // Returns false in every case, so a check can report and leave with a single return statement.
  bool Fail(const std::string& field, const std::string& problem) {
    if (error.empty()) error = field + ": " + problem;
    return false;
  }

  static std::string Join(const std::string& at, const std::string& key) { return at.empty() ? key : at + "." + key; }

  // Unknown keys are typos; "comment" is free text for designers.
  bool Keys(const Json& obj, const std::string& at, std::initializer_list<const char*> allowed) {
    for (auto it = obj.begin(); it != obj.end(); ++it) {
      if (it.key() == "comment") continue;
      bool known = std::any_of(allowed.begin(), allowed.end(), [&](const char* k) { return it.key() == k; });
      if (!known) return Fail(Join(at, it.key()), "unknown field");
    }
    return true;
  }

  bool Number(const Json& j, const std::string& at, float& out) {
    if (!j.is_number()) return Fail(at, "expected a number");
    out = j.get<float>();
    return true;
  }

  bool Vec3(const Json& j, const std::string& at, Vector3& out) {
    if (!j.is_array() || j.size() != 3 || !j[0].is_number() || !j[1].is_number() || !j[2].is_number())
      return Fail(at, "expected 3 numbers");
    out = Vector3(j[0].get<float>(), j[1].get<float>(), j[2].get<float>());
    return true;
  }

  bool Name(const Json& j, const std::string& at, std::string& out) {
    if (!j.is_string() || j.get<std::string>().empty()) return Fail(at, "expected a name");
    out = j.get<std::string>();
    return true;
  }

  // Resolves a name to its hash and insists that the integer was declared, so a misspelt parameter
  // is a fault at load.
  bool IntegerParam(const Json& j, const std::string& at, int& hash) {
    std::string name;
    if (!Name(j, at, name)) return false;
    hash = Animator::StringToHash(name);
    if (!set.integers.count(hash)) return Fail(at, "\"" + name + "\" is not a declared integer");
    return true;
  }

  bool StateRef(const Json& j, const std::string& at, int& index) {
    std::string name;
    if (!Name(j, at, name)) return false;
    index = set.FindState(name);
    if (index < 0) return Fail(at, "no state named \"" + name + "\"");
    return true;
  }

  // Sections that are left out keep the set's initial values; a missing blendTime, for example,
  // stays at 0.15.
  bool ReadParameters(const Json& root) {
    if (root.contains("integers")) {
      const Json& ints = root["integers"];
      if (!ints.is_object()) return Fail("integers", "expected an object of name: default value");
      for (auto it = ints.begin(); it != ints.end(); ++it) {
        if (!FitsInt(it.value())) return Fail("integers." + it.key(), "expected a whole number (32-bit)");
        set.integers[Animator::StringToHash(it.key())] = it.value().get<int>();
      }
    }
    if (root.contains("floats")) {
      const Json& floats = root["floats"];
      if (!floats.is_object()) return Fail("floats", "expected an object of name: default value");
      for (auto it = floats.begin(); it != floats.end(); ++it) {
        float v = 0;
        if (!Number(it.value(), "floats." + it.key(), v)) return false;
        set.floats[Animator::StringToHash(it.key())] = v;
      }
    }
    if (root.contains("triggers")) {
      const Json& triggers = root["triggers"];
      if (!triggers.is_array()) return Fail("triggers", "expected a list of names");
      for (size_t i = 0; i < triggers.size(); ++i) {
        std::string name;
        if (!Name(triggers[i], "triggers[" + std::to_string(i) + "]", name)) return false;
        set.triggers.push_back(Animator::StringToHash(name));
      }
    }
    if (root.contains("blendTime")) {
      if (!Number(root["blendTime"], "blendTime", set.blendTime)) return false;
      if (set.blendTime < 0) return Fail("blendTime", "must not be negative");
    }
    return true;
  }

  bool ReadStates(const Json& root) {
    if (!root.contains("states") || !root["states"].is_object() || root["states"].empty())
      return Fail("states", "expected an object of states by name");
    // All names are entered before any state body is read, so that an exit may name a state that
    // comes later in the file.
    const Json& states = root["states"];
    for (auto it = states.begin(); it != states.end(); ++it) {
      AnimState s;
      s.name = it.key();
      set.states.push_back(std::move(s));
    }
    // Both passes walk the same object in the same order, so i matches each state to its entry.
    // This counts from 0, so the set must have no states when reading starts.
    size_t i = 0;
    for (auto it = states.begin(); it != states.end(); ++it, ++i)
      if (!ReadState(it.value(), "states." + it.key(), set.states[i])) return false;
    // exitBy and select find a state by its value, so two states with the same value would be
    // ambiguous. States without a value are left out of the comparison.
    for (size_t a = 0; a < set.states.size(); ++a)
      for (size_t b = a + 1; b < set.states.size(); ++b)
        if (set.states[a].hasValue && set.states[b].hasValue && set.states[a].value == set.states[b].value)
          return Fail("states." + set.states[b].name + ".value",
                      "the value " + std::to_string(set.states[b].value) + " is also the value of " + set.states[a].name);
    return true;
  }

  bool ReadState(const Json& j, const std::string& at, AnimState& s) {
    if (!j.is_object()) return Fail(at, "expected an object");
    if (!Keys(j, at, {"value", "variantBy", "variants", "exit", "exitBy", "speedBy", "blendIn", "length", "loop",
                      "speed", "events", "motion"}))
      return false;
    if (j.contains("value")) {
      if (!FitsInt(j["value"])) return Fail(at + ".value", "expected a whole number (32-bit)");
      s.hasValue = true;
      s.value = j["value"].get<int>();
    }
    // A state either lists variants, with its own clip fields as shared defaults, or is itself the
    // one clip. Both ways leave at least one entry in s.variants.
    if (j.contains("variants")) {
      const Json& vs = j["variants"];
      if (!vs.is_array() || vs.empty()) return Fail(at + ".variants", "expected a list of clips");
      for (size_t i = 0; i < vs.size(); ++i) {
        std::string vat = at + ".variants[" + std::to_string(i) + "]";
        if (!vs[i].is_object()) return Fail(vat, "expected an object");
        if (!Keys(vs[i], vat, {"length", "loop", "speed", "events", "motion"})) return false;
        Clip clip;
        // With a state length of 0.8, the variants {} and {"length": 1.2} get lengths 0.8 and 1.2.
        if (!ReadClip(vs[i], j, vat, at, clip)) return false;
        s.variants.push_back(std::move(clip));
      }
    } else {
      Clip clip;
      if (!ReadClip(j, Json::object(), at, at, clip)) return false;
      s.variants.push_back(std::move(clip));
    }
    if (j.contains("variantBy")) {
      if (!j.contains("variants")) return Fail(at + ".variantBy", "needs \"variants\"");
      s.hasVariantBy = true;
      if (!IntegerParam(j["variantBy"], at + ".variantBy", s.variantBy)) return false;
    }
    // Both name where a finished clip goes, so having the two together would leave the target
    // undecided.
    if (j.contains("exit") && j.contains("exitBy")) return Fail(at + ".exitBy", "use either exit or exitBy");
    if (j.contains("exit") && !StateRef(j["exit"], at + ".exit", s.exitState)) return false;
    if (j.contains("exitBy")) {
      s.hasExitBy = true;
      if (!IntegerParam(j["exitBy"], at + ".exitBy", s.exitBy)) return false;
    }
    if (j.contains("speedBy")) {
      std::string name;
      if (!Name(j["speedBy"], at + ".speedBy", name)) return false;
      s.hasSpeedBy = true;
      s.speedBy = Animator::StringToHash(name);
      if (!set.floats.count(s.speedBy)) return Fail(at + ".speedBy", "\"" + name + "\" is not a declared float");
    }
    // An explicit 0 is accepted and kept apart from a missing blendIn, which stays at -1 and
    // stands for the set's blendTime.
    if (j.contains("blendIn")) {
      if (!Number(j["blendIn"], at + ".blendIn", s.blendIn)) return false;
      if (s.blendIn < 0) return Fail(at + ".blendIn", "must not be negative");
    }
    return true;
  }

  // A clip's fields come from `own`, else from `fallback` (a state's shared clip fields).
  bool ReadClip(const Json& own, const Json& fallback, const std::string& at, const std::string& fallbackAt,
                Clip& clip) {
    // Also reports where the value was found, so a fault in a shared field names the state and not
    // the variant. A field is taken whole: a variant with its own events or motion gets none of
    // the state's.
    auto pick = [&](const char* key, std::string& where) -> const Json* {
      if (own.contains(key)) {
        where = at + "." + key;
        return &own[key];
      }
      if (fallback.is_object() && fallback.contains(key)) {
        where = fallbackAt + "." + key;
        return &fallback[key];
      }
      return nullptr;
    };
    std::string where;
    const Json* length = pick("length", where);
    if (!length) return Fail(at + ".length", "required (clip length in seconds)");
    if (!Number(*length, where, clip.length)) return false;
    // EvaluateClip divides by the length with fmod, so 0 must not get through. Writing the test as
    // a negated >= refuses NaN as well.
    if (!(clip.length >= 0.001f)) return Fail(where, "expected a length above 0");
    if (const Json* loop = pick("loop", where)) {
      if (!loop->is_boolean()) return Fail(where, "expected true or false");
      clip.loop = loop->get<bool>();
    }
    if (const Json* speed = pick("speed", where)) {
      if (!Number(*speed, where, clip.speed)) return false;
      if (clip.speed < 0) return Fail(where, "must not be negative");
    }
    // Events must be read after the length, because their times are checked against it.
    if (const Json* events = pick("events", where))
      if (!ReadEvents(*events, where, clip)) return false;
    if (const Json* motion = pick("motion", where)) {
      if (!motion->is_array()) return Fail(where, "expected a list of part movements");
      for (size_t i = 0; i < motion->size(); ++i) {
        MotionChannel ch;
        if (!ReadChannel((*motion)[i], where + "[" + std::to_string(i) + "]", ch)) return false;
        clip.motion.push_back(std::move(ch));
      }
    }
    return true;
  }

  bool ReadEvents(const Json& j, const std::string& at, Clip& clip) {
    if (!j.is_object()) return Fail(at, "expected an object of event name: time (or list of times)");
    for (auto it = j.begin(); it != j.end(); ++it) {
      std::string eat = at + "." + it.key();
      // A single time and a list of times are brought to one form, so the checks below are written
      // once.
      std::vector<const Json*> times;
      if (it.value().is_array())
        for (const Json& t : it.value()) times.push_back(&t);
      else
        times.push_back(&it.value());
      if (times.empty()) return Fail(eat, "expected a time in seconds");
      for (const Json* t : times) {
        ClipEvent e{it.key(), 0};
        if (!Number(*t, eat, e.time)) return false;
        // The small tolerance absorbs rounding, and the min below pulls such a time back to the
        // end. In a clip of 0.5 seconds, 0.500005 is stored as 0.5, while 0.51 is a fault.
        if (e.time < 0 || e.time > clip.length + 1e-5f)
          return Fail(eat, "time " + Text(e.time) + " is outside the clip (0 to " + Text(clip.length) + ")");
        e.time = std::min(e.time, clip.length);
        clip.events.push_back(std::move(e));
      }
    }
    // Events were gathered name by name, so their times can be out of order. The stable sort keeps
    // events of equal time in the order they were read.
    std::stable_sort(clip.events.begin(), clip.events.end(),
                     [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
    return true;
  }

  bool ReadChannel(const Json& j, const std::string& at, MotionChannel& ch) {
    if (!j.is_object()) return Fail(at, "expected an object");
    if (!Keys(j, at, {"part", "rotate", "move", "scale", "wave", "frequency", "phase", "keys", "ease"})) return false;
    std::string part;
    if (!j.contains("part")) return Fail(at + ".part", "required (the name of a body part)");
    if (!Name(j["part"], at + ".part", part)) return false;
    // Parts are shared by the whole set and added on first mention. For a new name the distance to
    // the end equals the current size, which is the index push_back then gives it: with three
    // parts known, the fourth gets 3.
    auto found = std::find(set.parts.begin(), set.parts.end(), part);
    ch.part = static_cast<int>(found - set.parts.begin());
    if (found == set.parts.end()) set.parts.push_back(part);
    if (!j.contains("rotate") && !j.contains("move") && !j.contains("scale"))
      return Fail(at, "needs rotate, move or scale");
    if (j.contains("rotate") && !Vec3(j["rotate"], at + ".rotate", ch.rotate)) return false;
    if (j.contains("move") && !Vec3(j["move"], at + ".move", ch.move)) return false;
    if (j.contains("scale") && !Vec3(j["scale"], at + ".scale", ch.scale)) return false;
    if (j.contains("frequency") && !Number(j["frequency"], at + ".frequency", ch.frequency)) return false;
    if (j.contains("phase") && !Number(j["phase"], at + ".phase", ch.phase)) return false;
    if (j.contains("keys")) {
      // Keys are a wave kind of their own, so a named wave next to them would contradict them.
      if (j.contains("wave")) return Fail(at + ".wave", "use either wave or keys");
      ch.wave = Wave::Keys;
      const Json& keys = j["keys"];
      if (!keys.is_array() || keys.empty()) return Fail(at + ".keys", "expected a list of [time, value]");
      for (size_t i = 0; i < keys.size(); ++i) {
        const Json& k = keys[i];
        std::string kat = at + ".keys[" + std::to_string(i) + "]";
        if (!k.is_array() || k.size() != 2 || !k[0].is_number() || !k[1].is_number())
          return Fail(kat, "expected [time, value]");
        Vector2 key(k[0].get<float>(), k[1].get<float>());
        if (key.x < 0) return Fail(kat, "time must not be negative");
        // Equal times are allowed and make a jump: with [0.5, 1] followed by [0.5, 2], the value
        // is 1 at 0.5 and continues from 2 just after. KeysValue relies on times that do not go
        // down.
        if (!ch.keys.empty() && key.x < ch.keys.back().x) return Fail(kat, "times must not go down");
        ch.keys.push_back(key);
      }
      if (j.contains("ease")) {
        if (!j["ease"].is_string() || (j["ease"] != "smooth" && j["ease"] != "linear"))
          return Fail(at + ".ease", "expected \"smooth\" or \"linear\"");
        ch.linearKeys = j["ease"] == "linear";
      }
    } else if (j.contains("ease")) {
      return Fail(at + ".ease", "only keys have an ease");
    } else if (j.contains("wave")) {
      // A value that is not a string equals none of these names and ends in the same fault. With
      // no wave field at all the channel stays a sine.
      const Json& w = j["wave"];
      if (w == "sine") ch.wave = Wave::Sine;
      else if (w == "bounce") ch.wave = Wave::Bounce;
      else if (w == "constant") ch.wave = Wave::Constant;
      else return Fail(at + ".wave", "expected \"sine\", \"bounce\" or \"constant\"");
    }
    return true;
  }

  // Without a defaultState the state whose value is 0 is used, so a set that has neither is
  // refused.
  bool ReadDefault(const Json& root) {
    if (root.contains("defaultState")) return StateRef(root["defaultState"], "defaultState", set.defaultState);
    set.defaultState = set.FindStateByValue(0);
    if (set.defaultState < 0) return Fail("defaultState", "required when no state has the value 0");
    return true;
  }

  bool ReadTransitions(const Json& root) {
    if (!root.contains("transitions")) return true;
    const Json& list = root["transitions"];
    if (!list.is_array()) return Fail("transitions", "expected a list");
    for (size_t i = 0; i < list.size(); ++i) {
      std::string at = "transitions[" + std::to_string(i) + "]";
      const Json& j = list[i];
      if (!j.is_object()) return Fail(at, "expected an object");
      if (!Keys(j, at, {"from", "trigger", "when", "to", "select"})) return false;
      Transition t;
      if (j.contains("from")) {
        // One name or a list is accepted. A missing from and an empty list both leave t.from
        // empty, which stands for any state.
        const Json& from = j["from"];
        if (from.is_array()) {
          for (size_t k = 0; k < from.size(); ++k) {
            int s = -1;
            if (!StateRef(from[k], at + ".from[" + std::to_string(k) + "]", s)) return false;
            t.from.push_back(s);
          }
        } else {
          int s = -1;
          if (!StateRef(from, at + ".from", s)) return false;
          t.from.push_back(s);
        }
      }
      if (j.contains("trigger")) {
        std::string name;
        if (!Name(j["trigger"], at + ".trigger", name)) return false;
        t.hasTrigger = true;
        t.trigger = Animator::StringToHash(name);
        if (std::find(set.triggers.begin(), set.triggers.end(), t.trigger) == set.triggers.end())
          return Fail(at + ".trigger", "\"" + name + "\" is not a declared trigger");
      }
      if (j.contains("when")) {
        const Json& when = j["when"];
        if (!when.is_object()) return Fail(at + ".when", "expected an object of integer name: value");
        for (auto it = when.begin(); it != when.end(); ++it) {
          int hash = 0;
          // The key is wrapped as a JSON string so that IntegerParam can check it like any other
          // parameter name.
          if (!IntegerParam(Json(it.key()), at + ".when." + it.key(), hash)) return false;
          if (!FitsInt(it.value())) return Fail(at + ".when." + it.key(), "expected a whole number (32-bit)");
          t.when.emplace_back(hash, it.value().get<int>());
        }
      }
      // The two sides are equal when both fields are present or both are missing, so one test
      // refuses both cases.
      if (j.contains("to") == j.contains("select")) return Fail(at, "needs exactly one of to or select");
      if (j.contains("to") && !StateRef(j["to"], at + ".to", t.to)) return false;
      if (j.contains("select")) {
        t.hasSelect = true;
        if (!IntegerParam(j["select"], at + ".select", t.select)) return false;
      }
      set.transitions.push_back(std::move(t));
    }
    return true;
  }

  AnimationSet& set;
  std::string error;
};

// A set that failed to parse is kept too, with a null set, so the failure is remembered along with
// its source.
struct CacheEntry {
  JsonPtr source;  // the parse this entry was made from; a reload gives a new one
  std::shared_ptr<const AnimationSet> set;
};
std::unordered_map<std::string, CacheEntry>& Cache() {
  static std::unordered_map<std::string, CacheEntry> cache;
  return cache;
}

// Needs at least one key, which ReadChannel ensures. Before the first key and after the last one
// the value is held.
float KeysValue(const MotionChannel& ch, float t) {
  const auto& k = ch.keys;
  if (t <= k.front().x) return k.front().y;
  if (t >= k.back().x) return k.back().y;
  // Finds the first key at or after t. The early returns above guarantee that there is one and
  // that it has a predecessor.
  size_t i = 1;
  while (i < k.size() && k[i].x < t) ++i;
  const Vector2 a = k[i - 1], b = k[i];
  float span = b.x - a.x;
  // Keys less than a millionth of a second apart take the later value, which avoids dividing by a
  // tiny span.
  float u = span > 1e-6f ? (t - a.x) / span : 1.0f;
  // Smoothstep has zero slope at both keys. Between [0, 0] and [1, 10] at t = 0.25, u becomes
  // 0.15625 and the result 1.5625; linear keys give 2.5.
  if (!ch.linearKeys) u = u * u * (3 - 2 * u);
  return a.y + (b.y - a.y) * u;
}

Quaternion EulerToQuat(const Vector3& e) {
  // Same order as Transform: Z, then X, then Y.
  Quaternion qy = glm::angleAxis(glm::radians(e.y), Vector3(0, 1, 0));
  Quaternion qx = glm::angleAxis(glm::radians(e.x), Vector3(1, 0, 0));
  Quaternion qz = glm::angleAxis(glm::radians(e.z), Vector3(0, 0, 1));
  return qy * qx * qz;
}

}  // namespace

// After a fault `out` holds whatever was read up to that point, so use it only when the returned
// text is empty. Pass a fresh set, since reading adds to its lists.
std::string ParseAnimationSet(const Json& json, AnimationSet& out) { return SetReader(out).Read(json); }

std::shared_ptr<const AnimationSet> LoadAnimationSet(const std::string& path) {
  JsonPtr json = Resources::LoadJson(path);  // a missing or malformed file is reported there, once
  if (!json) return nullptr;
  // The root is part of the key, so the same path under another resource root gets its own entry.
  std::string key = Resources::Root() + "|" + path;
  auto& cache = Cache();
  // An unchanged parse returns the stored outcome, even a null one, so a broken set is neither
  // parsed nor logged again. A reloaded file brings a different JsonPtr and falls through to a new
  // parse.
  if (auto it = cache.find(key); it != cache.end() && it->second.source == json) return it->second.set;
  auto set = std::make_shared<AnimationSet>();
  set->path = path;
  std::string error = ParseAnimationSet(*json, *set);
  CacheEntry entry{json, nullptr};
  if (error.empty()) {
    entry.set = set;
  } else {
    // The extension is added for the message alone; the cache key and set->path keep the path as
    // given.
    std::string file = path.size() > 5 && path.ends_with(".json") ? path : path + ".json";
    Log::Error("[Animator] " + file + ": " + error);
  }
  // Overwrites the entry of an earlier parse. Callers that still hold the old set keep it alive
  // through their shared_ptr.
  cache[key] = entry;
  return entry.set;
}

// The clip must belong to `set`, because its channels index the set's parts. Parts that no channel
// touches come out in their rest pose, so `out` is complete for every part.
void EvaluateClip(const AnimationSet& set, const Clip& clip, double elapsed, std::vector<PartPose>& out) {
  struct Sum {
    Vector3 euler{0}, move{0}, scale{0};
  };
  std::vector<Sum> sums(set.parts.size());
  // At 5 seconds into a clip of length 2, a looping clip is at 1.0 and a non-looping one stays at
  // 2.
  double clipTime = clip.loop ? std::fmod(elapsed, static_cast<double>(clip.length))
                              : std::min(elapsed, static_cast<double>(clip.length));
  // Waves run on the unwrapped time so they never jump at a loop; a finished clip holds.
  double waveTime = clip.loop ? elapsed : clipTime;
  for (const MotionChannel& ch : clip.motion) {
    float v = 1;
    // Phase is added in cycles. At 0.25 seconds with frequency 2 and phase 0 this is 0.5, where a
    // bounce is at its peak of 1 and a sine is back at 0.
    double cycles = ch.frequency * waveTime + ch.phase;
    switch (ch.wave) {
      case Wave::Sine: v = static_cast<float>(std::sin(2 * PI * cycles)); break;
      case Wave::Bounce: v = static_cast<float>(std::fabs(std::sin(PI * cycles))); break;
      case Wave::Constant: v = 1; break;
      // Keys use the wrapped clip time, so they start over with each loop, unlike the waves.
      case Wave::Keys: v = KeysValue(ch, static_cast<float>(clipTime)); break;
    }
    // Channels on the same part add up, with rotations summed in degrees before the conversion
    // below. A rotate.x of 10 at v = 0.5 plus a constant 20 gives 25.
    Sum& s = sums[ch.part];
    s.euler += ch.rotate * v;
    s.move += ch.move * v;
    s.scale += ch.scale * v;
  }
  out.resize(set.parts.size());
  for (size_t i = 0; i < sums.size(); ++i) {
    out[i].move = sums[i].move;
    out[i].rotate = EulerToQuat(sums[i].euler);
    // Scale amounts are fractions on top of the rest size: a sum of 0.2 gives 1.2. The floor of
    // 0.01 keeps a sum such as -1.5 from mirroring the part or shrinking it to nothing.
    out[i].scale = glm::max(Vector3(1) + sums[i].scale, Vector3(0.01f));
  }
}

// Rotation uses slerp so that it stays a unit quaternion and turns the shorter way, while move and
// scale mix linearly: moves of 0 and 2 at weight 0.25 give 0.5. The weight is not clamped, so keep
// it between 0 and 1.
PartPose MixPose(const PartPose& a, const PartPose& b, float weight) {
  PartPose p;
  p.move = glm::mix(a.move, b.move, weight);
  p.rotate = glm::slerp(a.rotate, b.rotate, weight);
  p.scale = glm::mix(a.scale, b.scale, weight);
  return p;
}

}  // namespace engine
