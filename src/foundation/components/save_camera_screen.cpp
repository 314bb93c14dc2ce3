#include "engine/core/files.h"
#include "engine/render/texture.h"
#include "foundation/prelude.h"

namespace {

using namespace Zendra;

/// An authoring tool that saves a render texture as a PNG file inside the project folder.
class SaveCameraScreen final : public Scriptlet {
    static const Registration registered;

    /// The content folder, or the one around it when it is named "Assets".
    static std::filesystem::path ProjectFolder() {
        const auto content = std::filesystem::canonical(Application::Options().contentFolder);
        return content.filename() == "Assets" ? content.parent_path() : content;
    }

    /// For a tool or a graph to call once it has changed a field.
    void OnValidate() {
        if (!std::exchange(_saveButton, false))
            return;
        const auto name = std::filesystem::path(_pathDir) / (_fileName + ".png");
        const auto file = Files::Confine(ProjectFolder(), name.string());
        Files::Replace(file, _renderTexture->ReadPixels()->EncodePng());
    }

    Ref<RenderTexture> _renderTexture;
    std::string _pathDir = "CameraScreens";
    std::string _fileName = "CameraScreen";
    bool _saveButton = false;
};

const Registration SaveCameraScreen::registered = Class<SaveCameraScreen>("SaveCameraScreen")
                                                      .Field("_renderTexture", &SaveCameraScreen::_renderTexture)
                                                      .Field("_pathDir", &SaveCameraScreen::_pathDir)
                                                      .Field("_fileName", &SaveCameraScreen::_fileName)
                                                      .Field("_saveButton", &SaveCameraScreen::_saveButton)
                                                      .Method("OnValidate", &SaveCameraScreen::OnValidate);

} // namespace
