#pragma once
// The values of a preference store, one typed value per key.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <variant>

namespace engine {

using PreferenceValue = std::variant<int32_t, float, std::string>;

class PreferenceMap {
 public:
  // The value at key when it holds a T, else defaultValue.
  template <class T>
  T Get(const std::string& key, const T& defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const T* value = std::get_if<T>(&it->second);
    return value ? *value : defaultValue;
  }
  bool Has(const std::string& key) const { return values_.count(key) != 0; }
  void Set(const std::string& key, PreferenceValue value) { values_.insert_or_assign(key, std::move(value)); }
  bool Erase(const std::string& key) { return values_.erase(key) != 0; }
  void Clear() { values_.clear(); }
  size_t Size() const { return values_.size(); }
  const std::unordered_map<std::string, PreferenceValue>& All() const { return values_; }

 private:
  std::unordered_map<std::string, PreferenceValue> values_;
};

}  // namespace engine
