#include "toolkit/static_text.h"

#include "toolkit/screen.h"

namespace vk::tk {

void StaticText::Draw(const ControlContext& context, bool /*focused*/) const {
  context.screen.WriteAt(text_, context.Row(row_), context.Col(col_),
                         context.Attr(ColorSet::kWindowText));
}

}  // namespace vk::tk
