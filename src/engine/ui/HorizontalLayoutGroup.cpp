// HorizontalLayoutGroup registration.
#include "engine/ui/HorizontalLayoutGroup.h"

#include "engine/scene/ComponentRegistry.h"

namespace engine {

// Registers the component with the scene registry, describing only the fields shared through
// LayoutGroup, since it has none itself.
template <>
void ComponentRegistration<HorizontalLayoutGroup>::Describe(TypeBuilder<HorizontalLayoutGroup>& b) {
    LayoutGroup::DescribeFields(b);
}
DEEPSHOT_REGISTER(HorizontalLayoutGroup);

} // namespace engine
