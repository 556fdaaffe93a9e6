// Catalogue documents arrive from the content server and the download cache.
#include "FuzzSupport.h"
#include "content/model/api/CatalogueDocuments.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace Game::Src::Model::APIModel;
    Platform::Core::Log::SetStderrEnabled(false);
    const auto text = Tintara::Fuzz::AsText(data, size);
    (void)ParseCategoriesDocument(text);
    (void)ParsePicturesDocument(text);
    return 0;
}
