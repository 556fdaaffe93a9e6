#include "platform/core/Log.h"

int main()
{
    Platform::Core::Log::Info("Tintara " TINTARA_VERSION);
    return 0;
}
