// A desktop toolkit's XML builder building the buttons ButtonLoadBench's layout file builds, to
// hold the toolkit's layout load against: 200 GTK 3 buttons from one description, each a box
// holding an image read from one of the same five skin files and a label of the same text,
// size and colour, placed at the same spots. Built only where the GTK 3 development package is
// installed; nothing else depends on it. Each build runs in `gtkBuilderBuild`, for callgrind:
//
//   valgrind --tool=callgrind --toggle-collect='*gtkBuilderBuild*' build/bench/bench/GtkBuilderBench --builds 4 [--plain]
//
// Needs a display (Xvfb). Prints milliseconds per build; fails when a build did not give 200
// buttons with their labels.
#include <gtk/gtk.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr int kGtkBenchButtons = 200;

struct GtkBenchKind {
    int width, height;
    const char* images[3];
};
// The layout's three definitions: a strip, thin frames, and one image per state (all three read,
// as the layout's load reads them).
constexpr GtkBenchKind kGtkBenchKinds[] = {{96, 24, {"button.png", nullptr, nullptr}},
                                           {60, 30, {"button_thin.png", nullptr, nullptr}},
                                           {80, 16, {"chrome.png", "chrome_light.png", "chrome_inset.png"}}};

// With `plain`, each button is a label and one image (its definition's first) set as the
// button's own properties, without the label's size and colour.
std::string gtkBenchDescription(const std::string& imageDir, bool plain) {
    std::string xml = "<interface><object class='GtkFixed' id='root'>";
    // The plain buttons' images, objects of their own that the buttons name.
    std::string images;
    for (int i = 0; i < kGtkBenchButtons; ++i) {
        const GtkBenchKind& kind = kGtkBenchKinds[i % 3];
        const std::string n = std::to_string(i);
        xml += "<child><object class='GtkButton' id='b" + n + "'><property name='width-request'>" +
               std::to_string(kind.width) + "</property><property name='height-request'>" +
               std::to_string(kind.height) + "</property>";
        if (plain) {
            xml += "<property name='label'>Button " + n +
                   "</property><property name='always-show-image'>True</property><property name='image'>i" + n +
                   "</property></object><packing><property name='x'>" + std::to_string(i % 5 * 96) +
                   "</property><property name='y'>" + std::to_string(i / 5 * 30) + "</property></packing></child>";
            images += "<object class='GtkImage' id='i" + n + "'><property name='file'>" + imageDir + "/" +
                      kind.images[0] + "</property></object>";
            continue;
        }
        xml += "<child><object class='GtkBox'><property name='orientation'>horizontal</property>";
        for (const char* image : kind.images)
            if (image)
                xml += "<child><object class='GtkImage'><property name='file'>" + imageDir + "/" + image +
                       "</property></object></child>";
        xml += "<child><object class='GtkLabel' id='l" + n + "'><property name='label'>Button " + n +
               "</property><property name='xalign'>" + (i % 4 ? "0.5" : "0") +
               "</property><attributes><attribute name='size' value='" + std::to_string((8 + i % 3) * PANGO_SCALE) +
               "'/><attribute name='foreground' value='" + (i % 2 ? "#FFFFFF" : "#202020") +
               "'/></attributes></object></child>";
        xml += "</object></child></object><packing><property name='x'>" + std::to_string(i % 5 * 96) +
               "</property><property name='y'>" + std::to_string(i / 5 * 30) + "</property></packing></child>";
    }
    return xml + "</object>" + images + "</interface>";
}

// One build of the description; the builder, holding every object, is the caller's.
__attribute__((noinline)) GtkBuilder* gtkBuilderBuild(const std::string& description) {
    GtkBuilder* builder = gtk_builder_new();
    GError* error = nullptr;
    if (!gtk_builder_add_from_string(builder, description.c_str(), description.size(), &error)) {
        std::fprintf(stderr, "the description did not build: %s\n", error ? error->message : "?");
        g_clear_error(&error);
        g_object_unref(builder);
        return nullptr;
    }
    return builder;
}

bool gtkBenchCheck(GtkBuilder* builder, bool plain) {
    for (int i = 0; i < kGtkBenchButtons; ++i) {
        const std::string n = std::to_string(i);
        GObject* button = gtk_builder_get_object(builder, ("b" + n).c_str());
        if (!GTK_IS_BUTTON(button)) return false;
        const char* text = nullptr;
        if (plain) {
            text = gtk_button_get_label(GTK_BUTTON(button));
        } else if (GObject* label = gtk_builder_get_object(builder, ("l" + n).c_str()); GTK_IS_LABEL(label)) {
            text = gtk_label_get_text(GTK_LABEL(label));
        }
        if (!text || std::strcmp(text, ("Button " + n).c_str()) != 0) return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    int builds = 4;
    bool plain = false;
    std::string imageDir = VORUDA_SKIN_DIR;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--plain") == 0) plain = true;
        if (i + 1 >= argc) continue;
        if (std::strcmp(argv[i], "--builds") == 0) builds = std::max(1, std::atoi(argv[i + 1]));
        if (std::strcmp(argv[i], "--images") == 0) imageDir = argv[i + 1];
    }
    if (!gtk_init_check(nullptr, nullptr)) {
        std::fprintf(stderr, "no display for GTK\n");
        return 1;
    }
    const std::string description = gtkBenchDescription(imageDir, plain);
    double total = 0;
    for (int i = 0; i < builds; ++i) {
        const auto start = std::chrono::steady_clock::now();
        GtkBuilder* builder = gtkBuilderBuild(description);
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (!builder || !gtkBenchCheck(builder, plain)) {
            std::fprintf(stderr, "build %d did not give the buttons\n", i);
            return 1;
        }
        if (GObject* root = gtk_builder_get_object(builder, "root")) gtk_widget_destroy(GTK_WIDGET(root));
        g_object_unref(builder);
    }
    std::printf("description of %zu bytes: %d buttons, %.2f ms per build\n", description.size(), kGtkBenchButtons,
                total / builds);
    return 0;
}
