#include "platform/ui/Label.h"

#include "platform/Engine.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"

namespace eng {

RT_REGISTER_COMPONENT(Label)

void Label::readFields(FieldReader& f) {
  readGraphicFields(f);
  f.read("text", text_);
  std::string key;
  f.read("key", key);
  if (!key.empty()) {
    if (!text_.empty()) f.error("has both a text and a key: the key's text is shown");
    const Strings::Text t = f.engine().strings.text(key);
    text_ = t.text;
    language_ = t.language;
    key_ = key;
  }
  f.read("box", box_);
  f.read("size", size_);
  f.read("wrap", wrap_);
  f.read("outline", outline_);
  f.read("outlineColor", outlineColor_);
  std::string a;
  f.read("align", a);
  if (a == "left") align_ = Align::Left;
  else if (a == "right") align_ = Align::Right;
  else if (!a.empty() && a != "center") f.error("align should be left, center or right");
}

void Label::setKey(const std::string& key) {
  Strings::Text t = engine().strings.text(key);
  text_ = std::move(t.text);
  language_ = std::move(t.language);
  key_ = key;
}

void Label::collect(DrawList& list) const {
  if (text_.empty() || color_.a <= 0.0f) return;
  DrawItem item;
  item.kind = DrawItem::Kind::Text;
  item.label = this;
  item.order = order_;
  const GameObject& o = gameObject();
  item.center = o.position();
  item.size = o.lossyScale();  // text scales with its object
  item.rotation = o.rotation();
  item.color = color_;
  list.push(item);
}

}  // namespace eng
