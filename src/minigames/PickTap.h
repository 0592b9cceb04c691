#pragma once
// The tap handler on every hanging fruit: a tap drops it straight down (a
// dynamic body added on the first tap, its hanging clip switched off); a tap
// on a fruit already falling sets its speed again.
#include <string_view>

#include "minigames/PickMember.h"
#include "platform/scene/Component.h"

namespace game {

template <const PickMember& M>
class PickTap : public eng::Component {
 public:
  static constexpr std::string_view kType = M.tap;
  std::string_view type() const override { return kType; }

  PickTap();
  void onPointerDown(const eng::PointerEvent& e) override;

  /// The tap: ignored during the hint, after the outcome and under the settings popup.
  void drop();
};

using GraphsBtn = PickTap<kGrapesMember>;
using StrawbarryCollect = PickTap<kStrawberryMember>;

extern template class PickTap<kGrapesMember>;
extern template class PickTap<kStrawberryMember>;

}  // namespace game
