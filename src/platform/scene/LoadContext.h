#pragma once
// State of one scene-file or template load: the file for messages, and the
// object references waiting for the whole tree to exist. Engine-internal.
#include <functional>
#include <string>
#include <vector>

namespace eng {

class Engine;
class GameObject;

struct LoadContext {
  struct PendingRef {
    GameObject* owner;
    std::string where;  // "Component.field"
    std::string target;
    std::function<void(GameObject*)> assign;
    std::function<bool(GameObject*)> check;
    GameObject* scope;  // the template instance the reference was read in, or null
  };

  LoadContext(Engine& e, std::string f) : engine(e), file(std::move(f)) {}

  Engine& engine;
  std::string file;
  GameObject* scope = nullptr;  // the template instance being built: its references look inside it first
  std::vector<PendingRef> refs;
  std::vector<std::string> sprites;  // every sprite path read, for prefetching
  std::string templateName;                 // the template being instantiated, when it is
  const std::string* templateText = nullptr;  // its file's text, when given rather than read
  int errors = 0;

  /// Console error naming the file and the object path.
  void error(const GameObject* object, const std::string& message);
  /// Resolves the pending references; errors for the missing ones.
  void resolve();
};

}  // namespace eng
