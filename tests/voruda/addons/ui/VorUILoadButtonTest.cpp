/*
 * Loads buttons, sprite buttons, check boxes and radio groups from small XML snippets through the
 * UI loader and compares the finished widgets with expected skins, colours, sizes, offsets,
 * parameters and error texts. A shared fixture registers a few pictures of known size and colour,
 * and its helpers turn a snippet into a typed widget and read the skin and state colours back.
 * Much of it is table-driven: a row holds the XML and the result it must give, and a scoped trace
 * names the row that fails. Some tests also follow shared state outside the widgets, namely the
 * bitmap cache, the counter of drawn text pictures and the screen's tooltip list. These take a
 * starting value or an emptied state first and compare against it after the loads.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "runtime/DeferredRelease.h"
#include "runtime/Array.h"
#include "runtime/Reflect.h"
#include "tests/voruda/addons/ui/LoaderFixture.h"
#include "voruda/VorG.h"
#include "voruda/addons/ui/CheckStyle.h"
#include "voruda/addons/ui/FontDef.h"
#include "voruda/addons/ui/VorUI9SliceSprite.h"
#include "voruda/addons/ui/VorUIAssets.h"
#include "voruda/addons/ui/VorUIButton.h"
#include "voruda/addons/ui/VorUICheckBox.h"
#include "voruda/addons/ui/VorUIList.h"
#include "voruda/addons/ui/VorUIRadioGroup.h"
#include "voruda/addons/ui/VorUISprite.h"
#include "voruda/addons/ui/VorUISpriteButton.h"
#include "voruda/addons/ui/VorUIText.h"
#include "voruda/addons/ui/VorUITooltipEntry.h"
#include "voruda/addons/ui/VorUITooltipManager.h"
#include "voruda/graphics/VorGraphic.h"
#include "voruda/group/VorTypedSpriteGroup.h"
#include "voruda/system/frontEnds/BitmapFrontEnd.h"

using runtime::Ref;
using runtime::Value;
using voruda::addons::ui::VorUI9SliceSprite;
using voruda::addons::ui::VorUIAssets;
using voruda::addons::ui::VorUIButton;
using voruda::addons::ui::VorUICheckBox;
using voruda::addons::ui::VorUIRadioGroup;
using voruda::addons::ui::VorUISprite;
using voruda::addons::ui::VorUISpriteButton;
using voruda::addons::ui::VorUIText;

namespace {

using Names = std::vector<std::string>;

// Base for the tests below. The pictures registered in its set-up differ in size or colour, so a
// test can tell from a width or a pixel which one a widget ended up with. A name that is not
// registered here, such as "ghost", stands for a missing image.
class VorUILoadButtonTest : public testsupport::LoaderFixture {
protected:
    // The base set-up runs first because the tests use the loader and screen it provides. Changing
    // a size or colour here shifts expected values further down, such as the 30 by 12 of skinned
    // buttons.
    void SetUp() override {
        LoaderFixture::SetUp();
        // Three opaque colours, red, green and blue, so that a stacked sheet can be read back
        // pixel by pixel.
        image("up", 30, 12, 0xFFCC0000u);
        image("over", 30, 12, 0xFF00CC00u);
        image("down", 30, 12, 0xFF0000CCu);
        image("tog", 30, 12, 0xFF777777u);
        // The height of 36 divides into three frames of 12 and also into rows of 9, which the
        // tests for an "all" image use.
        image("sheet", 20, 36);
        // The widths 10 and 6 tell the two icons apart once they have become labels.
        image("icon", 10, 10);
        image("icon2", 6, 6);
        image("mybox", 12, 12);
        image("dot", 8, 8);
    }
    // The toggle flag is handed over apart from the XML, so a test with a button_toggle element
    // has to pass true as well. A plain button element with the flag set becomes a toggle button
    // too. The casts yield the concrete type, which lets the tests read its fields.
    Ref<VorUIButton> button(const std::string& xml, bool withParams = true, bool toggle = false,
                            const std::string& code = "") {
        return runtime::cast<VorUIButton>(
            std::dynamic_pointer_cast<runtime::Object>(ui->_loadButton(element(xml), withParams, toggle, code)));
    }
    // Same path as button(), but for XML with a sprite child, where the loader hands back a sprite
    // button instead. The params flag stays on.
    Ref<VorUISpriteButton> spriteButton(const std::string& xml, bool toggle = false) {
        return runtime::cast<VorUISpriteButton>(
            std::dynamic_pointer_cast<runtime::Object>(ui->_loadButton(element(xml), true, toggle)));
    }
    // Builds the id that an image name is expected to resolve to: gfx("up") gives
    // "assets/gfx/up.png".
    static std::string gfx(const std::string& name) { return "assets/gfx/" + name + ".png"; }
    // The skin's asset ids as the button keeps them for a resize.
    template <class B>
    static Names assetsOf(const Ref<B>& b) {
        // A button without a list of its own yields an empty result, so a default skin compares
        // equal to {} in the tables.
        Names out;
        if (b->_slice9_assets)
            for (const auto& v : *b->_slice9_assets) out.push_back(v.toString());
        return out;
    }
    // Reads the colour through reflection, so one helper serves fields picked by name. A null
    // field becomes nullopt, which keeps "not set" apart from the colour 0.
    static std::optional<int32_t> colorOf(const Ref<runtime::Object>& b, const std::string& field) {
        Value v = runtime::Reflect::getProperty(Value(b), field);
        if (v.isNull()) return std::nullopt;
        return static_cast<int32_t>(v.asInt());
    }
    // The colours are kept as signed 32-bit numbers, so an opaque literal turns negative:
    // 0xFFFF0000 becomes -65536. Expected values go through here to match what colorOf returns.
    static int32_t argb(uint32_t c) { return static_cast<int32_t>(c); }
};

// Covers which picture ends in each state of a plain button and which size the button takes from
// attributes, picture or grid.
TEST_F(VorUILoadButtonTest, TextButtonSkinsFromTheirGraphicChildren) {
    struct Case {
        const char* xml;
        Names assets;
        double w, h;
    };
    const std::string up = gfx("up"), over = gfx("over"), down = gfx("down");
    // Assets are listed as up, over, down. Order of the children matters, since an empty slot is
    // filled as soon as a child has been read. With up first, over and down both become up, then
    // the over child replaces its own slot: {up, over, up}. With over first, down is filled from
    // over before up arrives: {up, over, over}.
    const Case cases[] = {
        // No children: the default skin, 80 × 20 also for sizes of 0 or below.
        {"<button/>", {}, 80, 20},
        {"<button width='0' height='0'/>", {}, 80, 20},
        {"<button width='-5' height='-1'/>", {}, 80, 20},
        {"<button width='120' height='30'/>", {}, 120, 30},
        // The fill-in runs after every child.
        {"<button><graphic name='up' image='up'/></button>", {up, up, up}, 30, 12},
        {"<button><graphic name='up' image='up'/><graphic name='over' image='over'/></button>", {up, over, up}, 30, 12},
        {"<button><graphic name='over' image='over'/><graphic name='up' image='up'/></button>", {up, over, over}, 30,
         12},
        {"<button><graphic id='normal' image='up'/><graphic id='highlight' image='over'/>"
         "<graphic id='pushed' image='down'/></button>",
         {up, over, down}, 30, 12},
        // State names are exact; unknown ones are passed over, and so is an "all" without an image.
        {"<button><graphic name='UP' image='over'/><graphic name='up' image='up'/><graphic name='all'/></button>",
         {up, up, up}, 30, 12},
        // Not a toggle button: "toggle" is ignored.
        {"<button><graphic name='up' image='up' toggle='true'/></button>", {up, up, up}, 30, 12},
        // With a grid the image is painted at the button's size.
        {"<button width='40' height='16'><graphic name='up' image='up' slice9='2,2,27,9'/></button>", {up, up, up}, 40,
         16},
    };
    // Each row also confirms that the toggle flag did not leak in from the XML and that automatic
    // cleanup is off.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xml);
        auto b = button(c.xml);
        ASSERT_TRUE(b);
        EXPECT_EQ(assetsOf(b), c.assets);
        EXPECT_EQ(b->get_width(), c.w);
        EXPECT_EQ(b->get_height(), c.h);
        EXPECT_FALSE(b->has_toggle);
        EXPECT_FALSE(b->_autoCleanup);
    }
    // The frames stack as listed: over is the green image.
    auto stacked = button("<button><graphic name='up' image='up'/><graphic name='over' image='over'/></button>");
    // The sheet is one bitmap with frames 12 pixels high, so the same spot in each frame lies at y
    // = 3, 3 + 12 = 15 and 3 + 24 = 27. The last is red because the down slot was filled from up.
    auto sheet = stacked->get_graphic()->bitmap;
    EXPECT_EQ(sheet->getPixel32(3, 3), 0xFFCC0000u);
    EXPECT_EQ(sheet->getPixel32(3, 15), 0xFF00CC00u);
    EXPECT_EQ(sheet->getPixel32(3, 27), 0xFFCC0000u);

    // A blank graphic wins over the image named beside it. The size then comes from the
    // attributes, not from the 30 by 12 picture, and shifting the pixel right by 24 leaves its
    // alpha, which must be 0 although the up image is opaque.
    auto blank = button("<button width='50' height='16'><graphic blank='true' name='up' image='up'/></button>");
    EXPECT_TRUE(blank->_no_graphic);
    EXPECT_EQ(blank->get_width(), 50);
    EXPECT_EQ(blank->get_height(), 16);
    EXPECT_EQ(blank->get_graphic()->bitmap->getPixel32(10, 5) >> 24, 0u);
}

// Covers the six slots of a toggle button, skins cut from one image, the tiling rule and the list
// of frame indices.
TEST_F(VorUILoadButtonTest, ToggleSlotsAllFramesTilesAndFrameLists) {
    const std::string up = gfx("up"), tog = gfx("tog"), over = gfx("over");
    struct Case {
        const char* xml;
        Names assets;
    };
    // Six slots: up, over, down, then the same three for the toggled state. In the last row the
    // toggled over takes slot 4 first. The up child then fills the other five, and the over child
    // replaces slot 1, giving {up, over, up, up, tog, up}. A toggled down without a picture thus
    // falls back to the plain one and not to the toggled over.
    const Case toggles[] = {
        {"<button_toggle/>", {}},
        {"<button_toggle><graphic name='up' image='up'/></button_toggle>", {up, up, up, up, up, up}},
        {"<button_toggle><graphic name='up' image='up'/><graphic name='up' toggle='true' image='tog'/></button_toggle>",
         {up, up, up, tog, up, up}},
        {"<button_toggle><graphic name='over' toggle='true' image='tog'/><graphic name='up' image='up'/>"
         "<graphic name='over' image='over'/></button_toggle>",
         {up, over, up, up, tog, up}},
    };
    for (const auto& c : toggles) {
        SCOPED_TRACE(c.xml);
        auto b = button(c.xml, true, true);
        ASSERT_TRUE(b);
        EXPECT_TRUE(b->has_toggle);
        EXPECT_EQ(assetsOf(b), c.assets);
    }

    // One image holding every frame: three stacked frames, or as many as src_h cuts.
    auto all = button("<button><graphic name='all' image='sheet'/></button>");
    // A single id is kept here rather than one per state, and the source size tells how the
    // picture is cut. Without src_h the height is a third of the image: 36 / 3 = 12.
    EXPECT_EQ(assetsOf(all), Names{gfx("sheet")});
    EXPECT_EQ(all->_src_w, 20);
    EXPECT_EQ(all->_src_h, 12);
    // With src_h given, the image is cut into rows of that height, 36 / 9 = 4 of them, while the
    // width stays that of the image.
    auto cut = button("<button><graphic name='all' image='sheet' src_h='9'/></button>");
    EXPECT_EQ(cut->_src_w, 20);
    EXPECT_EQ(cut->_src_h, 9);
    auto ignored = button("<button><graphic name='up' image='up' src_h='9'/><graphic name='all' src_w='5'/></button>");
    EXPECT_EQ(assetsOf(ignored), (Names{up, up, up})) << "an 'all' without an image changes nothing";

    // The tile rule is the last child's; the frame list comes from the first.
    EXPECT_EQ(button("<button><graphic name='up' image='up' tile='h'/><graphic name='over' image='over'/></button>")->tile,
              VorUI9SliceSprite::TILE_NONE);
    // The tile value is accepted in upper case. In the case before it, the "h" of the first child
    // is lost because the second child names no tile, which resets the rule to none.
    EXPECT_EQ(button("<button><graphic name='up' image='up'/><graphic name='over' image='over' tile='HV'/></button>")
                  ->tile,
              VorUI9SliceSprite::TILE_BOTH);
    // An entry that is no number counts as 0, so "0,x,2" gives 0, 0, 2 and the list keeps its
    // length. Without a frames attribute each state uses the frame of its own position.
    EXPECT_EQ(button("<button><graphic name='up' image='up' frames='0,x,2'/></button>")->_frame_indeces,
              (std::vector<int32_t>{0, 0, 2}));
    EXPECT_EQ(button("<button><graphic name='up' image='up'/></button>")->_frame_indeces,
              (std::vector<int32_t>{0, 1, 2}));
}

// Covers the remaining inputs of a text button: the tab code, params, label settings and offsets,
// the list of generated assets, and calls by name.
TEST_F(VorUILoadButtonTest, TabsLabelsOffsetsParamsAndCleanup) {
    // A tab without graphic keeps its size and takes the tab skin with white labels.
    auto tab = button("<button width='50' height='24' label='T'><param type='int' value='1'/></button>", false, true,
                      "tab_menu");
    // The three plain states share the back picture and the three toggled ones the front picture,
    // so the selected tab stands out. All six slots use the same grid.
    const std::string back = VorUIAssets::IMG_TAB_BACK, front = VorUIAssets::IMG_TAB;
    EXPECT_EQ(assetsOf(tab), (Names{back, back, back, front, front, front}));
    EXPECT_EQ(tab->_slice9_arrays, (std::vector<std::vector<int32_t>>(6, {6, 6, 11, 11})));
    EXPECT_EQ(tab->get_width(), 50);
    EXPECT_EQ(tab->get_height(), 24);
    // White is stored without alpha here, so the expected value is 0xFFFFFF and does not go
    // through argb().
    for (const char* field :
         {"up_color", "over_color", "down_color", "up_toggle_color", "over_toggle_color", "down_toggle_color"})
        EXPECT_EQ(colorOf(tab, field), 0xFFFFFF) << field;
    EXPECT_EQ(tab->params, nullptr) << "the params flag was off";

    // The params are ordered by their sort value, not by their place in the XML: the entry with
    // sort 2 comes first in the document but ends behind the one without a sort.
    auto withParams = button("<button><param type='int' value='3' sort='2'/><param type='string' value='a'/></button>");
    ASSERT_TRUE(withParams->params);
    EXPECT_EQ(withParams->params->length(), 2);
    EXPECT_EQ(withParams->params->get(0).asString(), "a");
    EXPECT_EQ(withParams->params->get(1).asInt(), 3);
    // Without param children the field stays null instead of becoming an empty array, so readers
    // must test it before use.
    EXPECT_EQ(button("<button/>")->params, nullptr);

    // The label, its resize settings and colour; offsets decrease the label's offset.
    auto plain = button("<button label='Go'/>");
    ASSERT_TRUE(plain->label);
    EXPECT_EQ(plain->label->get_text(), "Go");
    EXPECT_EQ(plain->label->get_alignment(), "center");
    // The offset of an otherwise equal button is the starting point, because centring already
    // gives the label an offset of its own. The configured offset is subtracted from it: text_x 4
    // gives baseX - 4, and label_x 9 has no effect beside it.
    const double baseX = plain->label->offset->x, baseY = plain->label->offset->y;
    auto moved = button("<button label='Go' text_x='4' label_x='9' label_y='3' resize_ratio='2' resize_point='se' "
                        "resize_label='true' color='0xFF102030'/>");
    EXPECT_EQ(moved->label->offset->x, baseX - 4) << "text_x wins over label_x";
    EXPECT_EQ(moved->label->offset->y, baseY - 3);
    EXPECT_EQ(moved->resize_ratio, 2);
    ASSERT_TRUE(moved->resize_point);
    EXPECT_EQ(moved->resize_point->x, 1);
    EXPECT_TRUE(moved->autoResizeLabel);
    // The mask drops the alpha byte, so the comparison covers red, green and blue alone.
    EXPECT_EQ(static_cast<uint32_t>(moved->get_color()) & 0xFFFFFFu, 0x102030u);

    // The skin's generated pieces are released with the layout.
    ui->_assetsToCleanUp = std::vector<std::string>{};
    // The loader's list was emptied just before, so after this load it holds exactly what this one
    // button added. Both lists must agree, since the loader's copy is what releases the pieces
    // along with the layout. The two fields differ in spelling: CleanUp on the loader, Cleanup on
    // the button.
    auto sheet = button("<button><graphic name='all' image='sheet' src_h='12'/></button>");
    ASSERT_TRUE(sheet->_assetsToCleanup);
    EXPECT_FALSE(sheet->_assetsToCleanup->empty());
    EXPECT_EQ(*ui->_assetsToCleanUp, *sheet->_assetsToCleanup);

    // Reachable by name with the defaults.
    auto byName = runtime::Reflect::callMethod(self(), "_loadButton", {Value(element("<button label='x'/>"))});
    EXPECT_TRUE(byName.as<VorUIButton>());
    // The arguments are positional: element, params flag, toggle flag. The code argument is left
    // to its default, as are all but the element in the call before.
    auto toggleByName = runtime::Reflect::callMethod(
        self(), "_loadButton", {Value(element("<button/>")), Value(false), Value(true)});
    EXPECT_TRUE(toggleByName.as<VorUIButton>()->has_toggle);
}

// Covers what becomes the label when a button has a sprite child: a group if there is label text
// as well, otherwise the sprite itself.
TEST_F(VorUILoadButtonTest, SpriteButtonsTakeTheirSpriteAsLabel) {
    // With label text: the sprite and a small centred text in one group.
    auto grouped = spriteButton("<button label='Go' text_x='3' text_y='2'><sprite src='icon'/></button>");
    ASSERT_TRUE(grouped);
    // The label is a group here, with the sprite at index 0 and the text at index 1. The casts
    // below rely on that order.
    auto group = runtime::cast<voruda::group::VorTypedSpriteGroup>(grouped->label);
    ASSERT_TRUE(group);
    auto members = group->get_members();
    ASSERT_EQ(members->size(), 2u);
    auto icon = runtime::cast<VorUISprite>((*members)[0]);
    auto text = runtime::cast<VorUIText>((*members)[1]);
    ASSERT_TRUE(icon && text);
    EXPECT_EQ(text->get_text(), "Go");
    // With no text child the text takes these defaults: a field width of 80, size 8, dark grey and
    // centred.
    EXPECT_EQ(text->get_fieldWidth(), 80);
    EXPECT_EQ(text->get_size(), 8);
    EXPECT_EQ(static_cast<uint32_t>(text->get_color()) & 0xFFFFFFu, 0x333333u);
    EXPECT_EQ(text->get_alignment(), "center");
    // The same button without text_x and text_y. Comparing with it isolates the effect of the two
    // offsets from the centring.
    auto reference = spriteButton("<button label='Go'><sprite src='icon'/></button>");
    auto referenceMembers = runtime::cast<voruda::group::VorTypedSpriteGroup>(reference->label)->get_members();
    auto referenceText = runtime::cast<VorUIText>((*referenceMembers)[1]);
    EXPECT_EQ(text->offset->x, referenceText->offset->x - 3) << "only the text moves";
    EXPECT_EQ(text->offset->y, referenceText->offset->y - 2);
    EXPECT_EQ(icon->offset->x, runtime::cast<VorUISprite>((*referenceMembers)[0])->offset->x);

    // A text child formats that text.
    auto formatted = spriteButton("<button label='Go'><sprite src='icon'/><text size='12' color='0xFF00FF00'/></button>");
    auto formattedText =
        runtime::cast<VorUIText>((*runtime::cast<voruda::group::VorTypedSpriteGroup>(formatted->label)->get_members())[1]);
    // The text child replaces the default size 8 and dark grey; the button's sprite stays in the
    // group.
    EXPECT_EQ(formattedText->get_size(), 12);
    EXPECT_EQ(static_cast<uint32_t>(formattedText->get_color()) & 0xFFFFFFu, 0x00FF00u);

    // Without label text the sprite is the label; a toggled sprite becomes the toggle label by name.
    auto bare = spriteButton("<button_toggle label_x='5'><sprite src='icon'/><sprite src='icon2' toggle='true'/>"
                             "<text size='12'/></button_toggle>",
                             true);
    // The text child in this XML does not bring a group into being: without label text there is
    // nothing for it to format, and the label is still a sprite.
    ASSERT_TRUE(bare);
    auto label = runtime::cast<VorUISprite>(bare->label);
    ASSERT_TRUE(label);
    // Width 10 identifies the "icon" picture; the 6 below identifies "icon2".
    EXPECT_EQ(label->get_width(), 10);
    auto toggled = runtime::cast<VorUISprite>(bare->toggle_label);
    ASSERT_TRUE(toggled);
    EXPECT_EQ(toggled->get_width(), 6);
    // A sprite used directly as label starts from offset 0, so label_x 5 gives -5.
    EXPECT_EQ(label->offset->x, -5);
    EXPECT_EQ(toggled->offset->x, -5) << "the toggled sprite moves as well";
    // Outside a toggle button a "toggle" sprite is the label like any other: the last one wins.
    auto last = spriteButton("<button><sprite src='icon'/><sprite src='icon2' toggle='true'/></button>");
    EXPECT_EQ(last->label->get_width(), 6);
    EXPECT_EQ(last->toggle_label, nullptr);
}

// Covers XML that must end the load with an exact message, and that such aborted loads leave no
// pictures behind.
TEST_F(VorUILoadButtonTest, SkinAndColourFaultsStopTheLoad) {
    struct Case {
        const char* xml;
        const char* error;
    };
    // "ghost" is not among the registered images. In the frames row the image exists, but a plain
    // button has just the slots 0 to 2, so index 5 points at none. The colour rows put a bad value
    // in different places, on the button, its text, a state colour and a param, and expect the
    // same message form with the offending string at its end.
    const Case cases[] = {
        {"<button><graphic name='up' image='ghost'/></button>", "Button skin: no image for \"assets/gfx/ghost.png\""},
        {"<button label='Go'><sprite src='icon'/><graphic name='up' image='ghost'/></button>",
         "Button skin: no image for \"assets/gfx/ghost.png\""},
        {"<button><graphic name='up' image='up'/><graphic name='over' image='ghost'/></button>",
         "Button skin: no image for \"assets/gfx/ghost.png\""},
        {"<button><graphic name='all' image='ghost'/></button>", "Button skin: no image for \"assets/gfx/ghost.png\""},
        {"<button><graphic name='all' image='ghost' src_h='4'/></button>",
         "Button skin: no image for \"assets/gfx/ghost.png\""},
        {"<button><graphic name='up' image='up' frames='5'/></button>", "Button skin: frame slot 5 has no image"},
        {"<button color='nope'/>", "U.parseHex() unable to parse hex String nope"},
        {"<button label='x'><text><color name='over' value='nope'/></text></button>",
         "U.parseHex() unable to parse hex String nope"},
        {"<button label='x'><text color='#zz'/></button>", "U.parseHex() unable to parse hex String #zz"},
        {"<button><param type='color' value='nope'/></button>", "U.parseHex() unable to parse hex String nope"},
        {"<button><param type='hex' value='0xQQ'/></button>", "U.parseHex() unable to parse hex String 0xQQ"},
    };
    // A button given up on part-built (its label's picture already in the bitmap cache) leaves
    // nothing in the cache: loaded and given up on ten times, none of its pictures stays.
    ASSERT_TRUE(voruda::VorG::bitmap);
    // Clearing first makes the count below a baseline of entries that a clear does not remove, so
    // leftovers of earlier work do not blur the comparison.
    voruda::VorG::bitmap->clearCache();
    const std::size_t cached = voruda::VorG::bitmap->size();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xml);
        // Ten rounds make even a leak of one picture per load show up as a growing count. The
        // loader is called with its default arguments, and the param rows depend on the params
        // flag being on by default.
        for (int i = 0; i < 10; ++i) EXPECT_EQ(errorOf([&] { ui->_loadButton(element(c.xml)); }), c.error);
        // The given-up buttons count out of their pictures when freed, as at the end of an event.
        runtime::DeferredRelease::drain();
        // The clear has to follow the drain: pictures still counted as used by unfreed buttons
        // would survive it, and the size would stay above the baseline.
        voruda::VorG::bitmap->clearCache();
        EXPECT_EQ(voruda::VorG::bitmap->size(), cached);
    }
}

// A radio group loaded and destroyed, again and again, leaves nothing in the cache once it is
// cleared (some of its sprites are let go without being destroyed; before, each load left four
// pictures that no clear could take out).
TEST_F(VorUILoadButtonTest, RadioGroupsLoadedAndDestroyedLeaveNothingCached) {
    ASSERT_TRUE(voruda::VorG::bitmap);
    voruda::VorG::bitmap->clearCache();
    // Taken after the clear, as in the test above, so that the final size is compared with entries
    // a clear leaves in place.
    const std::size_t cached = voruda::VorG::bitmap->size();
    for (int i = 0; i < 10; ++i) {
        auto group = ui->_loadRadioGroup(element("<radio_group><radio id='a' label='A'/><radio id='b' label='B'/></radio_group>"));
        ASSERT_TRUE(group);
        // The group is destroyed in each round and its reference ends with the loop body, so no
        // round keeps the previous group alive.
        group->destroy();
    }
    // The sprites let go of count out of their pictures when freed, as at the end of an event.
    runtime::DeferredRelease::drain();
    voruda::VorG::bitmap->clearCache();
    EXPECT_EQ(voruda::VorG::bitmap->size(), cached);
}

// A button's label is drawn once by the load that makes it, after all its settings (size,
// colour, alignment, border, the state colours), and placed by the picture it ends with: its
// centring is that of the made picture, and a draw afterwards makes no picture again.
TEST_F(VorUILoadButtonTest, EachLabelIsDrawnOnceAfterItsSettings) {
    // Four kinds of formatting, each touching other settings that could trigger a redraw: state
    // colours, size alone, a border, and a fixed width with alignment.
    const char* texts[] = {"<text size='9' color='0xFF202020' align='left'><color name='over' color='0xFFFFE040'/></text>",
                           "<text size='14' color='0xFFFFFFFF'/>",
                           "<text size='6' border='outline' border_color='0x80000000' border_size='2'/>",
                           "<text size='11' color='0xFF336699' align='right' width='50'/>"};
    const int count = 24;
    std::string doc;
    // The remainders mix text length, widths of 50, 70 or 90, heights of 18 or 26 and the formats.
    // For i = 7 that gives width 50 + 1 * 20 = 70, height 18 + 1 * 8 = 26 and the fourth format.
    for (int i = 0; i < count; ++i)
        doc += "<button label='Label " + std::to_string(i) + (i % 5 == 0 ? " with more words" : "") + "' width='" +
               std::to_string(50 + i % 3 * 20) + "' height='" + std::to_string(18 + i % 2 * 8) + "'>" + texts[i % 4] +
               "</button>";
    // The counter is shared by the whole process and may already stand above 0, so the test
    // compares differences from this value.
    const uint64_t made = voruda::text::VorText::picturesMade();
    std::vector<Ref<VorUIButton>> buttons;
    // All buttons are parsed as one document, and each node is then wrapped and given to the
    // loader by itself.
    runtime::Xml root = runtime::Xml::parse("<data>" + doc + "</data>");
    for (const runtime::Xml& node : root.firstElement().elementsNamed("button"))
        buttons.push_back(runtime::cast<VorUIButton>(std::dynamic_pointer_cast<runtime::Object>(
            ui->_loadButton(runtime::make<runtime::XmlAccess>(node), true, false, ""))));
    ASSERT_EQ(buttons.size(), static_cast<std::size_t>(count));
    // 24 buttons must raise the counter by exactly 24. A setting that draws early would push it
    // higher.
    EXPECT_EQ(voruda::text::VorText::picturesMade() - made, static_cast<uint64_t>(count));
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE(i);
        const auto& b = buttons[static_cast<std::size_t>(i)];
        ASSERT_TRUE(b && b->label);
        // No redraw may be pending. Otherwise the width and height read below would belong to a
        // picture that is still to change.
        EXPECT_FALSE(b->label->_regen);
        const auto offset = b->getCenterLabelOffset();
        // Centring is half the space left over, measured with the field width and not the text's
        // own extent: a button 70 wide with a field of 50 gives (70 - 50) * 0.5 = 10. A label
        // wider than its button gives a negative offset.
        EXPECT_EQ(offset->x, (b->get_width() - b->label->get_fieldWidth()) * 0.5);
        EXPECT_EQ(offset->y, (b->get_height() - b->label->get_height()) * 0.5);
        b->draw();
    }
    // The same total as before the loop: neither the getters nor draw() made another picture.
    EXPECT_EQ(voruda::text::VorText::picturesMade() - made, static_cast<uint64_t>(count));
}

// Covers how a text child sets the label's format and the button's colours for each state, with
// and without toggle, and what the formatting call returns.
TEST_F(VorUILoadButtonTest, FormatButtonTextSetsFormatAndStateColours) {
    // An empty optional means the field must be null after the load, which is different from
    // holding the colour 0.
    struct Case {
        const char* text;
        std::optional<int32_t> up, over, down, upToggle, overToggle, downToggle;
        bool overVisible = true;
    };
    const int32_t red = argb(0xFFFF0000u), green = argb(0xFF00FF00u), blue = argb(0xFF0000FFu);
    // Down follows over where over is set, otherwise up: red with a green hover gives red, green,
    // green. The rows also show the accepted aliases: inactive for up, hover and active for over,
    // pressed for down. In the last row the toggled up is green, the toggled over has no child and
    // stays absent, and the toggled down of 0 takes the plain down colour, red.
    const Case cases[] = {
        // Over and down follow up; the toggle colours no child set stay absent.
        {"<text color='0xFFFF0000'/>", red, red, red, {}, {}, {}},
        {"<text color='0xFFFF0000'><color name='hover' value='0xFF00FF00'/></text>", red, green, green, {}, {}, {}},
        {"<text color='0xFFFF0000'><color id='pressed' value='0xFF0000FF'/><color name='active' color='0xFF00FF00' "
         "visible='false'/></text>",
         red, green, blue, {}, {}, {}, false},
        {"<text><color name='inactive' value='0xFF0000FF'/></text>", blue, blue, blue, {}, {}, {}},
        // "highlight" is no colour state; 0 counts as unset.
        {"<text color='0xFFFF0000'><color name='highlight' value='0xFF00FF00'/></text>", red, red, red, {}, {}, {}},
        {"<text color='0xFFFF0000'><color name='over' value='0x00000000'/></text>", red, red, red, {}, {}, {}},
        // A toggle colour of 0 takes the plain one.
        {"<text color='0xFFFF0000'><color name='up' toggle='true' value='0xFF00FF00'/>"
         "<color name='down' toggle='true' value='0x00000000'/></text>",
         red, red, red, green, {}, red},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // These are plain buttons, yet a colour child with toggle='true' still fills the toggle
        // colour. That differs from the graphic children, where a plain button ignores the
        // attribute.
        auto b = button(std::string("<button label='Go'>") + c.text + "</button>");
        auto o = std::static_pointer_cast<runtime::Object>(b);
        EXPECT_EQ(colorOf(o, "up_color"), c.up);
        EXPECT_EQ(colorOf(o, "over_color"), c.over);
        EXPECT_EQ(colorOf(o, "down_color"), c.down);
        EXPECT_EQ(colorOf(o, "up_toggle_color"), c.upToggle);
        EXPECT_EQ(colorOf(o, "over_toggle_color"), c.overToggle);
        EXPECT_EQ(colorOf(o, "down_toggle_color"), c.downToggle);
        EXPECT_EQ(b->over_visible, c.overVisible);
    }

    // Font, size, width, alignment and border, also from a definition.
    ui->_definition_index->set("big", element("<definition size='16' align='right' width='60' outline='0xFF000000'/>"));
    auto styled = button("<button label='Go'><text use_def='big' color='0xFF00FF00'/></button>");
    // Size, alignment and outline come from the definition, while the colour comes from the text
    // element itself. Both sources are merged into one label.
    EXPECT_EQ(styled->label->get_size(), 16);
    EXPECT_EQ(styled->label->get_alignment(), "right");
    EXPECT_NE(styled->label->get_borderStyle(), voruda::text::VorTextBorderStyle::NONE);
    EXPECT_EQ(static_cast<uint32_t>(styled->label->get_color()) & 0xFFFFFFu, 0x00FF00u);
    EXPECT_EQ(button("<button label='Go'><text/></button>")->label->get_alignment(), "center");

    // The label shows the up state's visibility and colour.
    auto hidden = button("<button label='Go'><text><color name='up' value='0xFF0000FF' visible='false'/></text></button>");
    EXPECT_FALSE(hidden->label->visible);
    EXPECT_EQ(static_cast<uint32_t>(hidden->label->get_color()) & 0xFFFFFFu, 0x0000FFu);

    // A check box's label is left-aligned whatever "align" says.
    auto check = ui->_loadCheckBox(element("<checkbox label='Tick'><text align='center' size='10'/></checkbox>"));
    EXPECT_EQ(check->button->label->get_alignment(), "left");
    EXPECT_EQ(check->button->label->get_size(), 10);

    // Nothing without a text child; by name on any button.
    auto untouched = button("<button label='Go'/>");
    // A missing text child and a null element both return null, so callers can pass either without
    // testing first.
    EXPECT_EQ(ui->formatButtonText(element("<button/>"), untouched), nullptr);
    EXPECT_EQ(ui->formatButtonText(nullptr, untouched), nullptr);
    auto byName = runtime::Reflect::callMethod(
        self(), "formatButtonText",
        {Value(element("<button><text size='14'/></button>")), Value(std::static_pointer_cast<runtime::Object>(untouched))});
    // The returned text is the button's own label, changed in place, not a new object.
    EXPECT_EQ(byName.as<voruda::text::VorText>(), untouched->label);
    EXPECT_EQ(untouched->label->get_size(), 14);
}

// Covers the pictures, the checked state, the label settings and the params of a check box, and
// the two kinds of graphic its children can make.
TEST_F(VorUILoadButtonTest, CheckBoxesTakeTheirGraphicsStateAndOffsets) {
    auto plain = ui->_loadCheckBox(element("<checkbox label='Tick'/>"));
    ASSERT_TRUE(plain);
    // The key is optional; value_or turns a missing one into an empty string, so the comparison
    // fails cleanly instead of reading an empty optional.
    EXPECT_EQ(plain->box->get_graphic()->key.value_or(""), VorUIAssets::IMG_CHECK_BOX);
    EXPECT_EQ(plain->mark->get_graphic()->key.value_or(""), VorUIAssets::IMG_CHECK_MARK);
    EXPECT_EQ(plain->get_text(), "Tick");
    EXPECT_FALSE(plain->checked);
    EXPECT_EQ(plain->button->label->get_fieldWidth(), 100);

    struct Checked {
        const char* value;
        bool checked;
    };
    // "1" and "true" count as checked, the latter in upper case too. Other words such as "yes" do
    // not.
    for (const auto& c : {Checked{"1", true}, Checked{"true", true}, Checked{"TRUE", true}, Checked{"yes", false},
                          Checked{"0", false}}) {
        SCOPED_TRACE(c.value);
        auto box = ui->_loadCheckBox(element(std::string("<checkbox checked='") + c.value + "'/>"));
        EXPECT_EQ(box->checked, c.checked);
        // The mark's visibility has to agree with the checked flag right after loading, before any
        // click or update.
        EXPECT_EQ(box->mark->visible, c.checked);
    }

    // Image ids, lower-cased, before children.
    auto sourced = ui->_loadCheckBox(
        element("<checkbox box_src='MyBox' check_src='Dot' label_width='60' text_x='5' text_y='3'>"
                "<box src='icon'/><param type='string' value='p'/></checkbox>"));
    // Width 12 belongs to "mybox". The box child names the 10 wide icon, so this shows that the
    // box_src attribute wins over the child.
    EXPECT_EQ(sourced->box->get_width(), 12);
    EXPECT_EQ(sourced->box->get_graphic()->key.value_or(""), gfx("mybox"));
    EXPECT_EQ(sourced->mark->get_width(), 8);
    EXPECT_EQ(sourced->textX, 5);
    EXPECT_EQ(sourced->textY, 3);
    EXPECT_EQ(sourced->button->label->get_fieldWidth(), 60);
    ASSERT_TRUE(sourced->params);
    EXPECT_EQ(sourced->params->get(0).asString(), "p");

    // Children: a sprite, or a nine-slice with "slice9".
    auto children = ui->_loadCheckBox(
        element("<checkbox><box src='icon'/><check src='dot' slice9='2,2,5,5' width='9' height='9'/></checkbox>"));
    // Casting to both types tells a plain sprite from a nine-slice, which the slice9 attribute on
    // the check child asks for.
    EXPECT_TRUE(runtime::cast<VorUISprite>(children->box));
    EXPECT_FALSE(runtime::cast<VorUI9SliceSprite>(children->box));
    EXPECT_EQ(children->box->get_width(), 10);
    ASSERT_TRUE(runtime::cast<VorUI9SliceSprite>(children->mark));
    EXPECT_EQ(children->mark->get_width(), 9);

    EXPECT_EQ(errorOf([&] { ui->_loadCheckBox(element("<checkbox><box width='4' height='4' color='nope'/></checkbox>")); }),
              "U.parseHex() unable to parse hex String nope");
    // A nine-slice mark whose image is missing shows the engine's fallback picture.
    auto ghost = ui->_loadCheckBox(element("<checkbox><check src='ghost' slice9='1,1,2,2'/></checkbox>"));
    // Unlike a button skin, where a missing image stops the load, the mark is still created here.
    // Its empty id shows that no grid picture was painted for it.
    auto ghostMark = runtime::cast<VorUI9SliceSprite>(ghost->mark);
    ASSERT_TRUE(ghostMark);
    EXPECT_EQ(ghostMark->paintScale9_id, "");
    EXPECT_EQ(errorOf([&] { ui->_loadCheckBox(element("<checkbox><param type='color' value='nope'/></checkbox>")); }),
              "U.parseHex() unable to parse hex String nope");
    EXPECT_TRUE(runtime::Reflect::callMethod(self(), "_loadCheckBox", {Value(element("<checkbox/>"))})
                    .as<VorUICheckBox>());
}

// Covers the order of the radios, default and given measures, the shared text style, the offsets
// of the list's buttons, and fixed against growing size.
TEST_F(VorUILoadButtonTest, RadioGroupsReverseTheirRadios) {
    auto group = ui->_loadRadioGroup(element(
        "<radio_group><radio id='a' label='A'/><radio name='b' label='B'/><radio id='C' label='$C' code='u'/>"
        "<text color='0xFF00FF00' size='10' align='right'/></radio_group>"));
    ASSERT_TRUE(group);
    // The document lists a, b, C and the group holds them from last to first. Ids are lower-cased,
    // so "C" becomes "c", and a name serves where there is no id. Labels keep their case.
    ASSERT_EQ(group->_ids->length(), 3);
    EXPECT_EQ(group->_ids->get(0).asString(), "c");
    EXPECT_EQ(group->_ids->get(2).asString(), "a");
    EXPECT_EQ(group->_labels->get(0).asString(), "$C");
    EXPECT_EQ(group->_labels->get(1).asString(), "B");
    EXPECT_EQ(group->_width, 11);
    EXPECT_EQ(group->_height, 11);
    EXPECT_EQ(group->_label_width, 100);
    EXPECT_EQ(group->_y_space, 25);
    EXPECT_FALSE(group->fixedSize);
    EXPECT_EQ(group->_box_asset.asString(), VorUIAssets::IMG_RADIO);
    EXPECT_EQ(group->_dot_asset.asString(), VorUIAssets::IMG_RADIO_DOT);
    // Each radio is formatted left-aligned; the first label gives the active style.
    auto first = group->getRadios()->get(0).as<VorUICheckBox>();
    EXPECT_EQ(first->button->label->get_size(), 10);
    EXPECT_EQ(first->button->label->get_alignment(), "left");
    auto style = group->activeStyle;
    ASSERT_TRUE(style);
    // The check colour is white regardless of the green text; size, alignment and colour of the
    // style come from the formatted label.
    EXPECT_EQ(style->checkColor, 0xFFFFFF);
    ASSERT_TRUE(style->font);
    EXPECT_EQ(style->font->get_size(), 10);
    EXPECT_EQ(style->align, "left");
    ASSERT_TRUE(style->color);
    EXPECT_EQ(static_cast<uint32_t>(*style->color) & 0xFFFFFFu, 0x00FF00u);
    ASSERT_TRUE(style->border);

    auto sized = ui->_loadRadioGroup(element(
        "<radio_group radio_width='14' radio_height='12' label_width='60' y_space='30' width='50%' text_x='4' "
        "text_y='2' radio_src='MyBox' dot_src='Dot'><radio id='a'/><radio id='b'/>"
        "<button name='previous' x='1' y='2'/><button name='prev' x='3' y='4'/><button name='next' x='5'/>"
        "<button name='other' x='9'/><param type='int' value='7'/></radio_group>"));
    EXPECT_EQ(sized->_width, 14);
    EXPECT_EQ(sized->_height, 12);
    EXPECT_EQ(sized->_label_width, 60);
    EXPECT_EQ(sized->_y_space, 30);
    EXPECT_TRUE(sized->fixedSize);
    // A width in percent is taken from the screen: 50% giving 240 means a screen 480 wide. Giving
    // a width also makes the size fixed.
    EXPECT_EQ(sized->get_width(), 240) << "half the screen";
    EXPECT_EQ(sized->_box_asset.asString(), gfx("mybox"));
    EXPECT_EQ(sized->_dot_asset.asString(), gfx("dot"));
    // "previous" and "prev" name the same button, so the second one overwrites the first and
    // leaves 3, 4. The button named "other" at x 9 shows up in neither offset.
    ASSERT_TRUE(sized->_list->prevButtonOffset && sized->_list->nextButtonOffset);
    EXPECT_EQ(sized->_list->prevButtonOffset->x, 3) << "the later one";
    EXPECT_EQ(sized->_list->prevButtonOffset->y, 4);
    EXPECT_EQ(sized->_list->nextButtonOffset->x, 5);
    ASSERT_TRUE(sized->params);
    EXPECT_EQ(sized->params->get(0).asInt(), 7);
    // The text offsets of the group must reach every radio it made, not just the first.
    for (int32_t k = 0; k < 2; ++k) {
        auto radio = sized->getRadios()->get(k).as<VorUICheckBox>();
        EXPECT_EQ(radio->textX, 4);
        EXPECT_EQ(radio->textY, 2);
    }

    // A dot alone keeps both defaults; without "width" and "height" the group grows.
    auto dotOnly = ui->_loadRadioGroup(element("<radio_group dot_src='dot'><radio id='a'/><radio id='b'/></radio_group>"));
    EXPECT_EQ(dotOnly->_box_asset.asString(), VorUIAssets::IMG_RADIO);
    EXPECT_EQ(dotOnly->_dot_asset.asString(), VorUIAssets::IMG_RADIO_DOT);
    auto high = ui->_loadRadioGroup(element("<radio_group height='90'><radio id='a'/></radio_group>"));
    EXPECT_TRUE(high->fixedSize);
    EXPECT_EQ(high->get_height(), 90);
    auto grown = ui->_loadRadioGroup(
        element("<radio_group><radio id='a'/><radio id='b'/><radio id='c'/><radio id='d'/></radio_group>"));
    // Radios are 25 apart by default, so the fourth starts 3 * 25 = 75 below the first. A group
    // that grows with its content has to be higher than that.
    EXPECT_GT(grown->get_height(), 75);

    EXPECT_EQ(errorOf([&] {
                  ui->_loadRadioGroup(element("<radio_group><box width='2' height='2' color='bad'/></radio_group>"));
              }),
              "U.parseHex() unable to parse hex String bad");
    EXPECT_EQ(errorOf([&] {
                  ui->_loadRadioGroup(element("<radio_group><param type='hex' value='nope'/></radio_group>"));
              }),
              "U.parseHex() unable to parse hex String nope");
    EXPECT_TRUE(runtime::Reflect::callMethod(self(), "_loadRadioGroup", {Value(element("<radio_group/>"))})
                    .as<VorUIRadioGroup>());
}

// The radios are reversed, and each one's tooltip still comes from its own radio child; the
// leaf screen's manager shows it over that radio's button.
TEST_F(VorUILoadButtonTest, RadioTooltipsFollowTheirOwnRadios) {
    auto group = ui->_loadRadioGroup(
        element("<radio_group><radio id='a'><tooltip text='tip a'/></radio><radio id='b'/>"
                "<radio id='c'><tooltip text='tip c'><body text='more'/></tooltip></radio></radio_group>"));
    // Kept as a reference, so the last size comparison sees the list as it is after the failing
    // load.
    auto& list = screen->tooltips->list;
    // Three radios but two entries, because b has no tooltip child.
    ASSERT_EQ(list.size(), 2u);
    // Both sides of the comparisons are converted to the same base pointer, so they test whether
    // it is the very same button object.
    auto radioButton = [&](int32_t k) {
        return std::dynamic_pointer_cast<voruda::VorObject>(group->getRadios()->get(k).as<VorUICheckBox>()->button);
    };
    ASSERT_EQ(group->getId(0), "c");
    ASSERT_EQ(group->getId(2), "a");
    // Visited from the last radio (a) to the first (c).
    EXPECT_EQ(std::dynamic_pointer_cast<voruda::VorObject>(list[0]->get_btn()), radioButton(2));
    EXPECT_EQ(list[0]->data->get("title").toString(), "tip a");
    // Radio c sits at index 0 after the reversal, though its tooltip was registered second. Mixing
    // up the two orders would pin this text to the button of a.
    EXPECT_EQ(std::dynamic_pointer_cast<voruda::VorObject>(list[1]->get_btn()), radioButton(0));
    EXPECT_EQ(list[1]->data->get("title").toString(), "tip c");
    EXPECT_EQ(list[1]->data->get("body").toString(), "more");

    EXPECT_EQ(errorOf([&] {
                  ui->_loadRadioGroup(element("<radio_group><radio id='a'><tooltip text='x' color='nope'/></radio>"
                                              "</radio_group>"));
              }),
              "U.parseHex() unable to parse hex String nope");
    EXPECT_EQ(list.size(), 2u) << "the bad tooltip registers nothing";
}

// Goes through load() with a whole document rather than the single load functions, so it covers
// the choice by element name and the storing under an id.
TEST_F(VorUILoadButtonTest, DocumentRowsBuildButtonsCheckBoxesAndRadioGroups) {
    ui->load(element("<data><button_toggle id='t' label='T'/><button id='b' label='B'><param type='int' value='1'/>"
                     "</button><checkbox id='c' label='C' checked='true'/><radio_group id='r'><radio id='x'/>"
                     "</radio_group></data>"));
    // No toggle flag is passed here; the element name button_toggle alone has to set it.
    auto toggle = runtime::cast<VorUIButton>(std::dynamic_pointer_cast<runtime::Object>(ui->getAsset("t")));
    ASSERT_TRUE(toggle);
    EXPECT_TRUE(toggle->has_toggle);
    auto plain = runtime::cast<VorUIButton>(std::dynamic_pointer_cast<runtime::Object>(ui->getAsset("b")));
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->has_toggle);
    // Buttons loaded from a document keep their params, so the params flag is on along this path.
    ASSERT_TRUE(plain->params);
    EXPECT_EQ(plain->params->get(0).asInt(), 1);
    auto check = std::dynamic_pointer_cast<VorUICheckBox>(ui->getAsset("c"));
    ASSERT_TRUE(check);
    EXPECT_TRUE(check->checked);
    EXPECT_TRUE(std::dynamic_pointer_cast<VorUIRadioGroup>(ui->getAsset("r")));
}

}  // namespace
