/*
 * Compiles both button forms here once, matching the header's extern template declarations.
 */
#include "voruda/ui/VorTypedButton.h"

namespace voruda::ui {

template class VorTypedButton<VorSprite>;
template class VorTypedButton<text::VorText>;

}  // namespace voruda::ui
