#pragma once

#include <string>
#include <vector>

#include "platform/assets/AssetType.h"
#include "platform/assets/Assets.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"
#include "runtime/XmlAccess.h"
#include "tests/support/MemoryAssetLibrary.h"
#include "tests/voruda/addons/ui/DocumentOwner.h"
#include "tests/voruda/addons/ui/LayoutScene.h"
#include "voruda/addons/ui/VorUIState.h"

namespace testsupport {

// A screen whose layout file places the solid sprites it answers for, in a 480 × 270 game:
//   btn   80 × 20, anchored on back's centre and bottom edge (back comes after it in the file,
//         so only the post-load pass finds it), y -5, sent to the front → (200, 95)
//   back  200 × 80, center_x, y 40                                   → (140, 40)
//   bar   10 × 10 answered, "25%" wide within its min_size           → 120 × 10 at (10, 150)
//   a b c 40 × 30 from a definition, one align between 20 and 460    → x 20, 220, 420, y 200
class DocumentSceneState : public voruda::addons::ui::VorUIState {
    RUNTIME_CLASS(DocumentSceneState)

public:
    static constexpr const char* kId = "document_scene";
    static std::string document() {
        return "<data>"
               "<definition id='box' w='40' h='30'/>"
               "<solid id='btn' w='80' h='20' y='-5' send_to='front' color='0xFFD02020'>"
               "<anchor x='back.center' x-flush='center' y='back.bottom' y-flush='bottom'/></solid>"
               "<solid id='back' w='200' h='80' center_x='true' y='40' color='0xFF2040C0'/>"
               "<solid id='bar' x='10' y='150' width='25%' color='0xFFE0D020'><min_size width='25%' height='10'/></solid>"
               "<solid id='a' use_def='box' y='200' color='0xFFFFFFFF'/>"
               "<solid id='b' use_def='box' y='200' color='0xFF20C0C0'/>"
               "<solid id='c' use_def='box' y='200' color='0xFFC020C0'/>"
               "<align axis='horizontal'><bounds left='20' right='460'/><objects value='a,b,c'/></align>"
               "</data>";
    }
    // Drawn in this order: btn came to the front.
    static std::vector<LayoutSceneBox> expectedBoxes() {
        return {{"back", 140, 40, 200, 80, 0xFF2040C0u}, {"bar", 10, 150, 120, 10, 0xFFE0D020u},
                {"a", 20, 200, 40, 30, 0xFFFFFFFFu},     {"b", 220, 200, 40, 30, 0xFF20C0C0u},
                {"c", 420, 200, 40, 30, 0xFFC020C0u},    {"btn", 200, 95, 80, 20, 0xFFD02020u}};
    }
    // The layout file, as the default asset library.
    static void registerLibrary() {
        auto library = runtime::make<MemoryAssetLibrary>();
        library->add(std::string("assets/xml/") + kId + ".xml", platform::assets::AssetType::TEXT, document());
        platform::assets::Assets::registerLibrary("default", library);
    }

    void create() override {
        _xml_id = kId;
        VorUIState::create();
    }
    runtime::Value getRequest(const std::string& name, const runtime::Value&, const runtime::Value& data,
                              const runtime::Ref<runtime::Array>&) override {
        return documentWidget(name, data.as<runtime::XmlAccess>());
    }
};

inline runtime::ClassInfo& DocumentSceneState::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("testsupport.DocumentSceneState", &voruda::addons::ui::VorUIState::staticClassInfo());
        runtime::ClassBuilder<DocumentSceneState>(i).constructor<>();
        return i;
    }();
    return info;
}

}  // namespace testsupport
