// preferences.json in the data folder.
#include "FuzzSupport.h"
#include "platform/storage/PreferencesStore.h"

// Opens a preferences store on the input, reads one value of each of three types, then changes a
// string and saves.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Platform::Core::Log::SetStderrEnabled(false);
    const auto& folder = Tintara::Fuzz::FreshFolder();
    Tintara::Fuzz::WriteFile(folder / Platform::Storage::PreferencesStore::FileName, Tintara::Fuzz::AsText(data, size));
    Platform::Storage::PreferencesStore store(folder);
    (void)store.GetInt("LaunchCount");
    (void)store.GetFloat("Volume");
    (void)store.GetBool("TermsAccepted");
    // Changed before saving, so Save has something new to write.
    store.SetString("Name", "x");
    (void)store.Save();
    return 0;
}
