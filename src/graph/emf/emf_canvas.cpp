// SPDX-License-Identifier: GPL-3.0-or-later
#include "graph/emf/emf_canvas.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <dlfcn.h>

#include "files/text_file.h"
#include "graph/axis_scale.h"

// The metafile writer comes with Windows-style headers: included last, and the macros that
// collide with standard or own names are dropped.
#include <emf.h>
#undef TextOut
#undef min
#undef max

namespace velunara {

namespace {

// The metafile library (its interface version 1) is loaded with the first metafile, not with the
// program: the window starts without it, and the command-line tool needs it only for a metafile.
// Every function is looked up at once; without the library or any function of it no metafile is
// written.
constexpr char kEmfLibraryName[] = "libEMF.so.1";
#define VELUNARA_EMF_FUNCTIONS(X) \
    X(CloseEnhMetaFileWithFILE)   \
    X(CreateBrushIndirect)        \
    X(CreateEnhMetaFileWithFILEA) \
    X(CreateFontA)                \
    X(CreatePen)                  \
    X(CreateSolidBrush)           \
    X(DeleteEnhMetaFile)          \
    X(DeleteObject)               \
    X(ExtTextOutA)                \
    X(GetStockObject)             \
    X(LineTo)                     \
    X(MoveToEx)                   \
    X(Polyline)                   \
    X(Rectangle)                  \
    X(SelectObject)               \
    X(SetBkColor)                 \
    X(SetBkMode)                  \
    X(SetTextAlign)               \
    X(SetTextColor)               \
    X(SetViewportOrgEx)

struct EmfLibrary {
#define VELUNARA_EMF_POINTER(name) decltype(&::name) name = nullptr;
    VELUNARA_EMF_FUNCTIONS(VELUNARA_EMF_POINTER)
#undef VELUNARA_EMF_POINTER
    bool complete = false;
};

EmfLibrary LoadEmfLibrary() {
    EmfLibrary library;
    void* handle = dlopen(kEmfLibraryName, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        return library;
    }
    bool complete = true;
#define VELUNARA_EMF_LOOKUP(name)                                             \
    library.name = reinterpret_cast<decltype(&::name)>(dlsym(handle, #name)); \
    complete = complete && library.name != nullptr;
    VELUNARA_EMF_FUNCTIONS(VELUNARA_EMF_LOOKUP)
#undef VELUNARA_EMF_LOOKUP
    library.complete = complete;
    return library;
}

// The library's functions; only called once EmfLibraryLoaded() said yes.
const EmfLibrary& Emf() {
    static const EmfLibrary library = LoadEmfLibrary();
    return library;
}

bool EmfLibraryLoaded() {
    return Emf().complete;
}

// libEMF records for a fixed reference device of 1024 x 768 pixels on 320 x 240 mm (about 81
// pixels per inch), which would make the picture a fifth larger than the screen graph. The graph is
// laid out in screen pixels, so the finished header is rewritten to a 96 pixels-per-inch device
// of 1920 x 1440 pixels on 508 x 381 mm; bounds and records stay in pixels.
constexpr int kLibraryDeviceWidth = 1024;
constexpr int kLibraryMillimetresWidth = 320;
constexpr int32_t kDevicePixels[2] = {1920, 1440};
constexpr int32_t kDeviceMillimetres[2] = {508, 381};
constexpr double kHundredthMillimetresPerPixel = 2540.0 / 96.0;

// Offsets in the metafile header record.
constexpr size_t kHeaderBounds = 8;
constexpr size_t kHeaderFrame = 24;
constexpr size_t kHeaderSignature = 40;
constexpr size_t kHeaderDevice = 72;
constexpr size_t kHeaderMillimetres = 80;
constexpr size_t kHeaderMicrometres = 100;
constexpr uint32_t kEmfSignature = 0x464D4520;  // " EMF"

void PutInt32(std::string& bytes, size_t offset, int32_t value) {
    const auto v = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) {
        bytes[offset + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    }
}

uint32_t GetUInt32(const std::string& bytes, size_t offset) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) {
        v = (v << 8) | static_cast<unsigned char>(bytes[offset + i]);
    }
    return v;
}

// Sets the reference device, the bounds of the pixels 0..width, 0..height (both ends included)
// and the frame, the picture's size of (width + 1) x (height + 1) pixels in 0.01 mm.
bool SetScreenReference(std::string& bytes, int width, int height) {
    if (bytes.size() < 108 || GetUInt32(bytes, 0) != 1 ||
        GetUInt32(bytes, kHeaderSignature) != kEmfSignature) {
        return false;
    }
    const uint32_t headerSize = GetUInt32(bytes, 4);
    PutInt32(bytes, kHeaderBounds, 0);
    PutInt32(bytes, kHeaderBounds + 4, 0);
    PutInt32(bytes, kHeaderBounds + 8, width);
    PutInt32(bytes, kHeaderBounds + 12, height);
    PutInt32(bytes, kHeaderFrame, 0);
    PutInt32(bytes, kHeaderFrame + 4, 0);
    PutInt32(bytes, kHeaderFrame + 8, RoundHalfAway((width + 1) * kHundredthMillimetresPerPixel));
    PutInt32(bytes, kHeaderFrame + 12, RoundHalfAway((height + 1) * kHundredthMillimetresPerPixel));
    for (int i = 0; i < 2; ++i) {
        PutInt32(bytes, kHeaderDevice + 4 * i, kDevicePixels[i]);
        PutInt32(bytes, kHeaderMillimetres + 4 * i, kDeviceMillimetres[i]);
        if (headerSize >= 108) {
            PutInt32(bytes, kHeaderMicrometres + 4 * i, kDeviceMillimetres[i] * 1000);
        }
    }
    return true;
}

// Records the drawing operations into an open metafile.
class EmfCanvas : public GraphCanvas {
  public:
    EmfCanvas(HDC dc, TextWidthFunction measure);
    ~EmfCanvas() override;
    EmfCanvas(const EmfCanvas&) = delete;
    EmfCanvas& operator=(const EmfCanvas&) = delete;

    void SetOrigin(int x, int y) override;
    void SetFont(std::string_view name, int height, bool bold) override;
    int TextWidth(std::string_view text) override;
    void TextOut(int x, int y, std::string_view text) override;
    void TextOutRotated(int x, int y, double angle, std::string_view text) override;
    void SetPen(ColorRef color, int width) override;
    void SetBrush(ColorRef color) override;
    void SetBrushClear() override;
    void Rectangle(int left, int top, int right, int bottom) override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void Polyline(std::span<const GraphPoint> points) override;
    bool IsScreenImage() const override { return false; }

  private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace

int EstimateMonospaceTextWidth(std::string_view text, std::string_view /*fontName*/, int height,
                               bool /*bold*/) {
    // A monospaced face's advance is about 0.6 em and its cell about 1.13 em; every character
    // gets the same whole-pixel advance.
    int characters = 0;
    for (const unsigned char c : text) {
        if ((c & 0xC0) != 0x80) {
            ++characters;
        }
    }
    // In 64 bits and limited to the int range, so that a huge font cannot overflow.
    const int64_t width = static_cast<int64_t>(characters) * RoundHalfAway(height * (0.6 / 1.13));
    return static_cast<int>(std::clamp<int64_t>(width, std::numeric_limits<int>::min(),
                                                std::numeric_limits<int>::max()));
}

struct EmfCanvas::State {
    HDC dc = 0;
    TextWidthFunction measure;
    std::string fontName;
    int fontHeight = 0;
    bool bold = false;
    HFONT font = 0;
    HPEN pen = 0;
    HBRUSH brush = 0;
    std::vector<INT> advances;

    HFONT MakeFont(int escapement) const {
        const std::string face = Utf8ToWindows1252(fontName);
        return Emf().CreateFontA(fontHeight, 0, escapement, escapement, bold ? FW_BOLD : FW_NORMAL,
                                 FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                                 CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FIXED_PITCH | FF_MODERN,
                                 face.c_str());
    }

    // Selects a new object and releases the one it replaces.
    template <typename Handle>
    void Replace(Handle& current, Handle next) {
        Emf().SelectObject(dc, next);
        if (current != 0) {
            Emf().DeleteObject(current);
        }
        current = next;
    }

    // Text in the metafile's code page with one advance per character, measured like the
    // layout so that readers with other fonts keep the positions.
    void Text(int x, int y, std::string_view utf8) {
        const std::string ansi = Utf8ToWindows1252(utf8);
        if (ansi.empty()) {
            return;
        }
        advances.clear();
        int previous = 0;
        for (size_t i = 1; i <= ansi.size(); ++i) {
            const int width =
                measure(utf8.substr(0, Utf8PrefixLength(utf8, i)), fontName, fontHeight, bold);
            advances.push_back(width - previous);
            previous = width;
        }
        Emf().ExtTextOutA(dc, x, y, 0, nullptr, ansi.data(), static_cast<UINT>(ansi.size()),
                          advances.data());
    }

    // Bytes of the first n characters of a UTF-8 text.
    static size_t Utf8PrefixLength(std::string_view utf8, size_t characters) {
        size_t i = 0;
        size_t seen = 0;
        while (i < utf8.size()) {
            if ((static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80) {
                if (seen == characters) {
                    break;
                }
                ++seen;
            }
            ++i;
        }
        return i;
    }
};

EmfCanvas::EmfCanvas(HDC dc, TextWidthFunction measure) : state_(std::make_unique<State>()) {
    state_->dc = dc;
    state_->measure = measure ? std::move(measure) : TextWidthFunction(EstimateMonospaceTextWidth);
    Emf().SetTextAlign(state_->dc, TA_LEFT | TA_TOP | TA_NOUPDATECP);
    Emf().SetTextColor(state_->dc, RGB(0, 0, 0));
    Emf().SetBkMode(state_->dc, TRANSPARENT);
}

EmfCanvas::~EmfCanvas() {
    // Stock objects back in, so that the created ones can go.
    Emf().SelectObject(state_->dc, Emf().GetStockObject(BLACK_PEN));
    Emf().SelectObject(state_->dc, Emf().GetStockObject(WHITE_BRUSH));
    Emf().SelectObject(state_->dc, Emf().GetStockObject(SYSTEM_FONT));
    for (HGDIOBJ object : {static_cast<HGDIOBJ>(state_->font), static_cast<HGDIOBJ>(state_->pen),
                           static_cast<HGDIOBJ>(state_->brush)}) {
        if (object != 0) {
            Emf().DeleteObject(object);
        }
    }
}

void EmfCanvas::SetOrigin(int x, int y) {
    Emf().SetViewportOrgEx(state_->dc, x, y, nullptr);
}

void EmfCanvas::SetFont(std::string_view name, int height, bool bold) {
    state_->fontName = name;
    state_->fontHeight = height;
    state_->bold = bold;
    state_->Replace(state_->font, state_->MakeFont(0));
}

int EmfCanvas::TextWidth(std::string_view text) {
    return state_->measure(text, state_->fontName, state_->fontHeight, state_->bold);
}

void EmfCanvas::TextOut(int x, int y, std::string_view text) {
    state_->Text(x, y, text);
}

void EmfCanvas::TextOutRotated(int x, int y, double angle, std::string_view text) {
    // A temporary font turned by the angle (tenths of a degree), then the current one again.
    HFONT rotated = state_->MakeFont(RoundHalfAway(angle * 10));
    Emf().SelectObject(state_->dc, rotated);
    state_->Text(x, y, text);
    Emf().SelectObject(state_->dc, state_->font);
    Emf().DeleteObject(rotated);
}

void EmfCanvas::SetPen(ColorRef color, int width) {
    state_->Replace(state_->pen, Emf().CreatePen(PS_SOLID, width, static_cast<COLORREF>(color)));
}

void EmfCanvas::SetBrush(ColorRef color) {
    state_->Replace(state_->brush, Emf().CreateSolidBrush(static_cast<COLORREF>(color)));
    Emf().SetBkColor(state_->dc, static_cast<COLORREF>(color));
    Emf().SetBkMode(state_->dc, OPAQUE);
}

void EmfCanvas::SetBrushClear() {
    LOGBRUSH hollow{};
    hollow.lbStyle = BS_NULL;
    state_->Replace(state_->brush, Emf().CreateBrushIndirect(&hollow));
    Emf().SetBkMode(state_->dc, TRANSPARENT);
}

void EmfCanvas::Rectangle(int left, int top, int right, int bottom) {
    Emf().Rectangle(state_->dc, left, top, right, bottom);
}

void EmfCanvas::MoveTo(int x, int y) {
    Emf().MoveToEx(state_->dc, x, y, nullptr);
}

void EmfCanvas::LineTo(int x, int y) {
    Emf().LineTo(state_->dc, x, y);
}

void EmfCanvas::Polyline(std::span<const GraphPoint> points) {
    if (points.size() < 2) {
        return;
    }
    static_assert(sizeof(POINT) == sizeof(GraphPoint));
    std::vector<POINT> gdiPoints(points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        gdiPoints[i].x = points[i].X;
        gdiPoints[i].y = points[i].Y;
    }
    Emf().Polyline(state_->dc, gdiPoints.data(), static_cast<INT>(gdiPoints.size()));
}

std::string RenderGraphMetafile(int width, int height, const GraphInput& input,
                                const TextWidthFunction& measure) {
    return RenderMetafile(
        width, height, [&](GraphCanvas& canvas) { DrawGraph(canvas, 0, 0, width, height, input); },
        measure);
}

std::string RenderMetafile(int width, int height, const std::function<void(GraphCanvas&)>& draw,
                           const TextWidthFunction& measure) {
    if (width <= 0 || height <= 0 || !EmfLibraryLoaded()) {
        return {};
    }
    std::FILE* file = std::tmpfile();
    if (file == 0) {
        return {};
    }
    // Frame of (width + 1) x (height + 1) pixels of the library's device; the header gets the
    // screen reference afterwards.
    RECT frame;
    frame.left = 0;
    frame.top = 0;
    frame.right =
        RoundHalfAway((width + 1) * 100.0 * kLibraryMillimetresWidth / kLibraryDeviceWidth);
    frame.bottom =
        RoundHalfAway((height + 1) * 100.0 * kLibraryMillimetresWidth / kLibraryDeviceWidth);
    HDC dc = Emf().CreateEnhMetaFileWithFILEA(0, file, &frame, "Velunara\0Repayment graph\0");
    if (dc == 0) {
        std::fclose(file);
        return {};
    }
    {
        EmfCanvas canvas(dc, measure);
        draw(canvas);
    }
    HENHMETAFILE metafile = Emf().CloseEnhMetaFileWithFILE(dc);
    std::string bytes;
    if (metafile != 0 && std::fflush(file) == 0 && std::fseek(file, 0, SEEK_END) == 0) {
        const long size = std::ftell(file);
        if (size > 0 && std::fseek(file, 0, SEEK_SET) == 0) {
            bytes.resize(static_cast<size_t>(size));
            if (std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
                bytes.clear();
            }
        }
    }
    if (metafile != 0) {
        Emf().DeleteEnhMetaFile(metafile);
    }
    std::fclose(file);
    if (!SetScreenReference(bytes, width, height)) {
        bytes.clear();
    }
    return bytes;
}

}  // namespace velunara
