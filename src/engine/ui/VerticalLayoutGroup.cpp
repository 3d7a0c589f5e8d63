// VerticalLayoutGroup registration.
#include "engine/ui/VerticalLayoutGroup.h"

#include "engine/scene/ComponentRegistry.h"

namespace engine {

// Registers the component with just the fields LayoutGroup describes, since a column adds none of
// its own.
template <>
void ComponentRegistration<VerticalLayoutGroup>::Describe(TypeBuilder<VerticalLayoutGroup>& b) {
    LayoutGroup::DescribeFields(b);
}
DEEPSHOT_REGISTER(VerticalLayoutGroup);

} // namespace engine
