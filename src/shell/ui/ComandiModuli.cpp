#include "shell/ui/ComandiFinestre.h"

namespace ComandiFinestre {

// Each subsystem adds here the call that registers its windows' openers, as it is built.
void RegistraComandiModuli() {}

} // namespace ComandiFinestre
