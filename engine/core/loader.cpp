// Builds objects from template and scene files.
#include <unordered_map>
#include <unordered_set>

#include <nlohmann/json.hpp>

#include "engine/core/loader.h"
#include "platform/component_registry.h"
#include "platform/log.h"
#include "platform/scene.h"

namespace engine {
void ActivateBuilt(GameObject* go, bool active);
// The authored active flag of each top-level object being built; applied once it is complete.
std::unordered_map<GameObject*, bool> builtActive;

namespace {
const std::unordered_set<std::string> kObjectKeys = {"name",  "tag",        "layer",    "active",   "static",
                                                     "position", "rotation", "scale", "components",
                                                     "children", "template", "overrides"};

// The state of building one file. A nested template gets a Builder of its own, so its references
// resolve inside the template and its errors name the template's file. References wait in refs
// until the objects exist, and refOrigins holds the matching error location at the same index.
struct Builder final : LoadContext {
  std::string file;
  std::vector<GameObject*> roots;  // reference paths start at one of these
  bool refsFromRootChildren = false;  // template: paths start below the root object
  std::vector<std::pair<std::string, std::function<void(GameObject*)>>> refs;
  std::vector<std::string> refOrigins;
  std::string error;
  std::vector<std::string> names;  // object path while building
  std::vector<GameObject*> created;  // top-level objects made so far, removed on failure

  // Undoes a failed build through its top-level objects.
  void DestroyCreated() {
    for (GameObject* go : created) GetWorld().Destroy(go);
    created.clear();
  }

  void DeferReference(std::string path, std::function<void(GameObject*)> bind) override {
    refs.emplace_back(std::move(path), std::move(bind));
    // Copies the location that SetComponentFields set just before calling the field's setter,
    // since by binding time that context is gone.
    refOrigins.push_back(currentOrigin);
  }
  std::string currentOrigin;

  std::string ObjectPath() const {
    std::string s;
    for (auto& n : names) s += (s.empty() ? "" : "/") + n;
    return s;
  }
  bool Fail(const std::string& jsonPath, const std::string& what) {
    // Keeps the first error, so callers that fail while unwinding can't replace the cause.
    // Returning false lets a bool function report and leave in one statement.
    if (error.empty()) error = file + ": " + jsonPath + " (" + ObjectPath() + "): " + what;
    return false;
  }

  // In a scene, "House/Door/Knob" picks the first root named House and looks up "Door/Knob" below
  // it; a later root of the same name isn't tried. In a template the whole path is looked up below
  // the root, and an empty path or "." means the root itself.
  GameObject* Resolve(const std::string& path) const {
    size_t slash = path.find('/');
    std::string first = path.substr(0, slash);
    for (GameObject* r : roots) {
      if (refsFromRootChildren) {
        if (path.empty() || path == ".") return r;
        Transform* t = r->transform->Find(path);
        return t ? t->gameObject : nullptr;
      }
      if (r->name == first) {
        if (slash == std::string::npos) return r;
        Transform* t = r->transform->Find(path.substr(slash + 1));
        return t ? t->gameObject : nullptr;
      }
    }
    return nullptr;
  }
};

// Each key selects a setter from the component type, which returns an error text or an empty
// string on success. Component entries skip their "type" key; overrides don't, so there it counts
// as a field name. Fields set before a failure stay set, and the failed build is then discarded as
// a whole.
bool SetComponentFields(Component* c, const ComponentType& type, const Json& fields, Builder& b,
                        const std::string& jsonPath, bool skipType) {
  for (auto it = fields.begin(); it != fields.end(); ++it) {
    if (skipType && it.key() == "type") continue;
    auto f = type.fields.find(it.key());
    if (f == type.fields.end()) return b.Fail(jsonPath + "/" + it.key(), type.name + "." + it.key() + ": unknown field");
    b.currentOrigin = jsonPath + "/" + it.key() + " (" + b.ObjectPath() + "): " + type.name + "." + it.key();
    std::string err = f->second(c, it.value(), b);
    if (!err.empty()) return b.Fail(jsonPath + "/" + it.key(), type.name + "." + it.key() + ": " + err);
  }
  return true;
}

// A missing key leaves the value as it is, so a template instance keeps the template's own
// position, rotation or scale unless the object using it gives another.
bool ReadTransform(GameObject* go, const Json& j, Builder& b, const std::string& jp) {
  Vector3 v;
  if (j.contains("position")) {
    auto err = ReadValue<Vector3>(j["position"], v);
    if (!err.empty()) return b.Fail(jp + "/position", "position: " + err);
    go->transform->SetLocalPosition(v);
  }
  if (j.contains("rotation")) {
    auto err = ReadValue<Vector3>(j["rotation"], v);
    if (!err.empty()) return b.Fail(jp + "/rotation", "rotation: " + err);
    go->transform->SetLocalEulerAngles(v);
  }
  if (j.contains("scale")) {
    auto err = ReadValue<Vector3>(j["scale"], v);
    if (!err.empty()) return b.Fail(jp + "/scale", "scale: " + err);
    go->transform->SetLocalScale(v);
  }
  return true;
}

GameObject* BuildObject(const Json& j, Transform* parent, Builder& b, const std::string& jp, int depth);

// Builds the template and binds its references before returning, so they can't reach into the file
// that uses it. On failure the inner error passes outward and the partial objects are destroyed.
GameObject* BuildTemplateInstance(const std::string& path, Transform* parent, Builder& outer,
                                  const std::string& jp, int depth) {
  // Depth grows per template, not per child. Calls at depth 0 to 16 pass, so a template that
  // includes itself stops at the eighteenth level instead of recursing without end.
  if (depth > 16) {
    outer.Fail(jp + "/template", "templates nest too deeply (a template includes itself?)");
    return nullptr;
  }
  JsonPtr tj = Resources::LoadJson(path);
  if (!tj) {
    outer.Fail(jp + "/template", "no template at " + path);
    return nullptr;
  }
  Builder inner;
  inner.file = path.ends_with(".json") ? path : path + ".json";
  inner.refsFromRootChildren = true;
  GameObject* go = BuildObject(*tj, parent, inner, "", depth + 1);
  if (go) {
    inner.roots = {go};
    for (size_t i = 0; i < inner.refs.size(); ++i) {
      GameObject* target = inner.Resolve(inner.refs[i].first);
      if (!target) {
        inner.error = inner.file + ": " + inner.refOrigins[i] + ": no object at \"" + inner.refs[i].first + "\"";
        break;
      }
      inner.refs[i].second(target);
    }
  }
  if (!inner.error.empty()) {
    if (outer.error.empty()) outer.error = inner.error;
    inner.DestroyCreated();
    return nullptr;
  }
  // Hands the finished root to the outer build, which removes it if something fails later.
  if (!parent) outer.created.push_back(go);
  return go;
}

GameObject* BuildObject(const Json& j, Transform* parent, Builder& b, const std::string& jp, int depth) {
  if (!j.is_object()) {
    b.Fail(jp, "expected an object");
    return nullptr;
  }
  for (auto it = j.begin(); it != j.end(); ++it)
    if (!kObjectKeys.count(it.key())) {
      b.Fail(jp + "/" + it.key(), "unknown key \"" + it.key() + "\"");
      return nullptr;
    }
  if (!j.contains("name") || !j["name"].is_string()) {
    b.Fail(jp + "/name", "every object needs a name");
    return nullptr;
  }
  std::string name = j["name"].get<std::string>();
  b.names.push_back(name);
  // Removes the name on every way out, including the early returns, so ObjectPath stays correct
  // for the objects that follow.
  struct Pop {
    Builder& b;
    ~Pop() { b.names.pop_back(); }
  } pop{b};

  GameObject* go = nullptr;
  if (j.contains("template")) {
    if (!j["template"].is_string()) {
      b.Fail(jp + "/template", "expected a template path");
      return nullptr;
    }
    // Passing no parent makes the instance build as an inactive root. It joins the real parent
    // below and then leaves the created list, as it is no longer a top-level object.
    go = BuildTemplateInstance(j["template"].get<std::string>(), nullptr, b, jp, depth);
    if (!go) return nullptr;
    // Drops the active flag written in the template: the object using it decides with its own
    // "active", which defaults to true.
    builtActive.erase(go);
    go->name = name;
    if (parent) {
      go->transform->SetParent(parent, false);
      std::erase(b.created, go);
    }
  } else {
    go = GetWorld().CreateObject(name);
    if (parent)
      go->transform->SetParent(parent, false);
    else
      b.created.push_back(go);
  }
  // Built inactive; the caller activates the finished tree.
  bool active = j.value("active", true);
  if (!parent) ActivateBuilt(go, false);
  if (j.contains("tag")) {
    if (!j["tag"].is_string()) return b.Fail(jp + "/tag", "tag: expected a text"), nullptr;
    go->tag = j["tag"].get<std::string>();
  }
  if (j.contains("layer")) {
    // The JSON library keeps parsed non-negative integers as unsigned and negative ones as signed,
    // so each is tested in its own type. 0 and 31 pass; -1, 32 and 3.0 fail.
    if (!j["layer"].is_number_integer() || j["layer"].is_number_float() ||
        (j["layer"].is_number_unsigned() ? j["layer"].get<uint64_t>() > 31
                                         : j["layer"].get<int64_t>() < 0 || j["layer"].get<int64_t>() > 31))
      return b.Fail(jp + "/layer", "layer: expected a whole number 0-31"), nullptr;
    go->layer = j["layer"].get<int>();
  }
  if (j.contains("static")) {
    if (!j["static"].is_boolean()) return b.Fail(jp + "/static", "static: expected true or false"), nullptr;
    go->isStatic = j["static"].get<bool>();
  }
  if (j.contains("active") && !j["active"].is_boolean())
    return b.Fail(jp + "/active", "active: expected true or false"), nullptr;
  if (!ReadTransform(go, j, b, jp)) return nullptr;

  if (j.contains("components")) {
    const Json& comps = j["components"];
    if (!comps.is_array()) return b.Fail(jp + "/components", "components: expected a list"), nullptr;
    for (size_t i = 0; i < comps.size(); ++i) {
      std::string cp = jp + "/components/" + std::to_string(i);
      const Json& cj = comps[i];
      if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string())
        return b.Fail(cp, "a component needs a \"type\""), nullptr;
      std::string typeName = cj["type"].get<std::string>();
      const ComponentType* type = ComponentRegistry::Get().Find(typeName);
      if (!type) return b.Fail(cp + "/type", "unknown component " + typeName), nullptr;
      Component* c = go->AddComponentByName(typeName);
      if (!SetComponentFields(c, *type, cj, b, cp, true)) return nullptr;
    }
  }
  if (j.contains("overrides")) {
    const Json& ov = j["overrides"];
    if (!ov.is_object()) return b.Fail(jp + "/overrides", "overrides: expected an object"), nullptr;
    for (auto it = ov.begin(); it != ov.end(); ++it) {
      std::string op = jp + "/overrides/" + it.key();
      const ComponentType* type = ComponentRegistry::Get().Find(it.key());
      Component* target = nullptr;
      // The loop doesn't stop at a match, so with two components of the same type the later one is
      // overridden. Because "components" was handled above, components added by this object can be
      // targets too.
      if (type)
        for (auto& c : go->Components())
          if (ComponentRegistry::Get().NameOf(*c) == it.key()) target = c.get();
      if (!target) return b.Fail(op, "no component " + it.key() + " to override"), nullptr;
      if (!it.value().is_object()) return b.Fail(op, "expected an object of fields"), nullptr;
      if (!SetComponentFields(target, *type, it.value(), b, op, false)) return nullptr;
    }
  }
  if (j.contains("children")) {
    const Json& kids = j["children"];
    if (!kids.is_array()) return b.Fail(jp + "/children", "children: expected a list"), nullptr;
    // Children share this Builder, so their references and errors belong to the same file. On a
    // template instance they are added to the children that the template already made.
    for (size_t i = 0; i < kids.size(); ++i)
      if (!BuildObject(kids[i], go->transform, b, jp + "/children/" + std::to_string(i), depth)) return nullptr;
  }
  if (parent) {
    // The root is still inactive, so this only sets the flag; children wake with the root.
    ActivateBuilt(go, active);
  } else {
    // Left for the function that started the build, which activates the root after references are
    // bound.
    builtActive[go] = active;
  }
  return go;
}
}  // namespace

// Builds the tree detached, binds its references, attaches it to the parent and only then applies
// the active flag. Components therefore wake with their references and parent in place, and a
// failed build never touches the parent. On failure it returns null and fills error.
GameObject* BuildTree(const Json& root, const std::string& file, Transform* parent, std::string& error) {
  Builder b;
  b.file = file;
  b.refsFromRootChildren = true;
  GameObject* go = BuildObject(root, nullptr, b, "", 0);
  if (go) {
    b.roots = {go};
    for (size_t i = 0; i < b.refs.size() && b.error.empty(); ++i) {
      GameObject* target = b.Resolve(b.refs[i].first);
      if (!target)
        b.error = file + ": " + b.refOrigins[i] + ": no object at \"" + b.refs[i].first + "\"";
      else
        b.refs[i].second(target);
    }
  }
  // Read and erased before the error check, so the map keeps no entry for a root that is about to
  // be destroyed.
  bool active = go && builtActive.count(go) ? builtActive[go] : true;
  if (go) builtActive.erase(go);
  if (!b.error.empty()) {
    error = b.error;
    b.DestroyCreated();
    return nullptr;
  }
  if (parent) go->transform->SetParent(parent, false);
  ActivateBuilt(go, active);
  return go;
}

// Loads a scene entirely or not at all: one bad object or reference destroys the roots already
// built. Binding waits until every root exists, so an object can refer to one listed after it.
bool BuildScene(const Json& scene, const std::string& file, std::string& error) {
  Builder b;
  b.file = file;
  if (!scene.is_object() || !scene.contains("objects") || !scene["objects"].is_array()) {
    error = file + ": /objects: a scene needs a list \"objects\"";
    return false;
  }
  // Rejecting unknown keys exposes misspellings. "name" is accepted but has no effect on the
  // build.
  for (auto it = scene.begin(); it != scene.end(); ++it)
    if (it.key() != "objects" && it.key() != "name") {
      error = file + ": /" + it.key() + ": unknown key \"" + it.key() + "\"";
      return false;
    }
  const Json& objs = scene["objects"];
  std::vector<std::pair<GameObject*, bool>> built;
  bool ok = true;
  for (size_t i = 0; i < objs.size() && ok; ++i) {
    GameObject* go = BuildObject(objs[i], nullptr, b, "/objects/" + std::to_string(i), 0);
    if (!go) {
      ok = false;
      break;
    }
    built.emplace_back(go, builtActive[go]);
    builtActive.erase(go);
    b.roots.push_back(go);
  }
  b.refsFromRootChildren = false;
  for (size_t i = 0; ok && i < b.refs.size(); ++i) {
    GameObject* target = b.Resolve(b.refs[i].first);
    if (!target) {
      b.error = file + ": " + b.refOrigins[i] + ": no object at \"" + b.refs[i].first + "\"";
      ok = false;
    } else {
      b.refs[i].second(target);
    }
  }
  if (!ok || !b.error.empty()) {
    error = b.error;
    b.DestroyCreated();
    return false;
  }
  // A separate pass, so a component waking in the first object already has its reference to the
  // last one.
  for (auto& [go, active] : built) ActivateBuilt(go, active);
  return true;
}
}  // namespace engine

namespace {
std::unordered_map<std::string, std::string> g_prefabNames;
}

// Reads the name from the template file once per path. An empty result for a missing file or name
// is remembered too, so later changes to the file don't show.
const std::string& Prefab::Name() const {
  auto it = g_prefabNames.find(path);
  if (it != g_prefabNames.end()) return it->second;
  std::string name;
  if (JsonPtr j = Resources::LoadJson(path); j && j->is_object() && j->contains("name") && (*j)["name"].is_string())
    name = (*j)["name"].get<std::string>();
  // References to unordered_map values survive rehashing, so the returned string stays valid as
  // more names are added.
  return g_prefabNames[path] = name;
}

// Returns null on failure. A build error is logged once per path, so spawning a broken template
// repeatedly doesn't flood the log.
GameObject* engine::InstantiatePrefab(const Prefab& prefab, Transform* parent) {
  static std::unordered_set<std::string> reported;
  JsonPtr j = Resources::LoadJson(prefab.path);
  if (!j) return nullptr;  // the resources folder logged it
  std::string error;
  std::string file = Resources::Resolve(prefab.path);
  // Error texts show the file's extension: "door" that resolves to a .json file appears as
  // "door.json", while a path already ending in .json is unchanged.
  std::string shown = prefab.path + (file.size() >= 5 && file.ends_with(".json") && !prefab.path.ends_with(".json") ? ".json" : "");
  GameObject* go = BuildTree(*j, shown, parent, error);
  if (!go && reported.insert(prefab.path).second) Log::Error("[Template] " + error);
  return go;
}
