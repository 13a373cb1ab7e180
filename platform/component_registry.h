#pragma once
// Component types register their authored fields once; templates and scene files set them by
// name. A file naming an unknown component, an unknown field or a value of the wrong type fails
// to load with one line naming the file, the object path and the field.
//
//   HIDEOUT_COMPONENT(DoorVesmar) {
//     type.Field("isReverse", &DoorVesmar::isReverse);
//     type.Field("openCollider", &DoorVesmar::openCollider);  // {"ref": "Panel/Block"}
//   }
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/resources.h"
#include "platform/scene.h"

// What a field reader needs while a file is loaded.
class LoadContext {
 public:
  virtual ~LoadContext() = default;
  // Resolves a {"ref": path} once every object of the file exists; `bind` gets null when the
  // path names no object (that is reported as an error of the field).
  virtual void DeferReference(std::string path, std::function<void(GameObject*)> bind) = 0;
};

namespace engine {
// Non-template JSON access, so this header stays light.
bool JsonIsArray(const Json& j);
bool JsonIsNull(const Json& j);
size_t JsonSize(const Json& j);
const Json& JsonAt(const Json& j, size_t i);
bool JsonReference(const Json& j, std::string& path);  // {"ref": "a/b"}

template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type {};

// Plain values: bool, int, float, double, string, Vector2/3/4, Quaternion (Euler degrees), Color,
// Prefab, sprites (SpritePtr, a texture path; read by the ui engine). Returns an error text, empty
// on success.
template <class T> std::string ReadValue(const Json& j, T& out);

template <class T> std::string ReadField(const Json& j, T& out, LoadContext& ctx);

template <class T> std::string ReadPointer(const Json& j, T*& out, LoadContext& ctx) {
  std::string path;
  if (!JsonReference(j, path)) {
    if (JsonIsNull(j)) { out = nullptr; return {}; }
    return "expected an object reference {\"ref\": \"path\"}";
  }
  ctx.DeferReference(path, [&out](GameObject* go) {
    if (!go) { out = nullptr; return; }
    if constexpr (std::is_same_v<T, GameObject>) out = go;
    else if constexpr (std::is_same_v<T, Transform>) out = go->transform;
    else out = go->GetComponent<T>();
  });
  return {};
}

template <class T> std::string ReadField(const Json& j, T& out, LoadContext& ctx) {
  if constexpr (std::is_pointer_v<T>) {
    return ReadPointer(j, out, ctx);
  } else if constexpr (IsVector<T>::value) {
    if (!JsonIsArray(j)) return "expected a list";
    out.clear();
    out.resize(JsonSize(j));
    for (size_t i = 0; i < out.size(); ++i) {
      auto err = ReadField(JsonAt(j, i), out[i], ctx);
      if (!err.empty()) return "item " + std::to_string(i) + ": " + err;
    }
    return {};
  } else if constexpr (std::is_enum_v<T>) {
    int v = 0;
    auto err = ReadValue<int>(j, v);
    if (err.empty()) out = static_cast<T>(v);
    return err;
  } else {
    return ReadValue<T>(j, out);
  }
}
}  // namespace engine

class ComponentType {
 public:
  using Setter = std::function<std::string(Component*, const Json&, LoadContext&)>;
  ComponentType(std::string name, std::function<std::unique_ptr<Component>()> create)
      : name(std::move(name)), create(std::move(create)) {}

  template <class C, class T> ComponentType& Field(const std::string& fieldName, T C::*member) {
    fields[fieldName] = [member](Component* c, const Json& j, LoadContext& ctx) {
      return engine::ReadField(j, static_cast<C*>(c)->*member, ctx);
    };
    return *this;
  }
  // A field with its own reader (for values kept in another form).
  ComponentType& CustomField(const std::string& fieldName, Setter setter) {
    fields[fieldName] = std::move(setter);
    return *this;
  }

  const std::string name;
  const std::function<std::unique_ptr<Component>()> create;
  std::map<std::string, Setter, std::less<>> fields;
};

class ComponentRegistry {
 public:
  static ComponentRegistry& Get();
  template <class C> ComponentType& Register(const std::string& name) {
    return Add(name, typeid(C).name(), [] {
      auto c = std::unique_ptr<Component>(new C());
      c->framePhases = Component::FramePhasesOf<C>();
      return c;
    });
  }
  const ComponentType* Find(std::string_view name) const;
  // The registered name of a component's dynamic type; empty when unregistered.
  std::string NameOf(const Component& c) const;

 private:
  ComponentType& Add(const std::string& name, const char* typeId,
                     std::function<std::unique_ptr<Component>()> create);
  std::map<std::string, std::unique_ptr<ComponentType>, std::less<>> types;
  std::map<std::string, std::string> namesByTypeId;
};

#define HIDEOUT_COMPONENT_CAT2(a, b) a##b
#define HIDEOUT_COMPONENT_CAT(a, b) HIDEOUT_COMPONENT_CAT2(a, b)
#define HIDEOUT_COMPONENT(Class)                                                             \
  static void HIDEOUT_COMPONENT_CAT(RegisterFields_, Class)(ComponentType & type);             \
  namespace {                                                                                  \
  const bool HIDEOUT_COMPONENT_CAT(registered_, Class) = [] {                                  \
    HIDEOUT_COMPONENT_CAT(RegisterFields_, Class)(ComponentRegistry::Get().Register<Class>(#Class)); \
    return true;                                                                               \
  }();                                                                                         \
  }                                                                                            \
  static void HIDEOUT_COMPONENT_CAT(RegisterFields_, Class)([[maybe_unused]] ComponentType & type)
