// WebP decoding with libwebp: lossy, lossless, alpha laid over white, the first frame of an
// animation; the decoder itself scales the picture down to what the board needs.
#include <webp/decode.h>
#include <webp/demux.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>

#include "platform/Orientation.h"
#include "platform/PictureFile.h"
#include "platform/PictureInput.h"
#include "platform/RowReducer.h"
#include "platform/Translate.h"

namespace morcel {
namespace {

// Premultiplied B, G, R, A bytes in memory read as one 0xAARRGGBB word on either byte order.
constexpr WEBP_CSP_MODE kPremultipliedMode =
    std::endian::native == std::endian::little ? MODE_bgrA : MODE_Argb;

struct DemuxGuard {
    WebPDemuxer* demux;
    ~DemuxGuard() { WebPDemuxDelete(demux); }
};

// Premultiplied pixels laid over white: each channel gains what the alpha leaves.
void OverWhite(Bitmap& bitmap) {
    for (int y = 0; y < bitmap.Height(); ++y) {
        std::uint32_t* row = bitmap.Row(y);
        for (int x = 0; x < bitmap.Width(); ++x) {
            const std::uint32_t p = row[x];
            const std::uint32_t rest = 255 - (p >> 24);
            const std::uint32_t r = std::min<std::uint32_t>(((p >> 16) & 0xFF) + rest, 255);
            const std::uint32_t g = std::min<std::uint32_t>(((p >> 8) & 0xFF) + rest, 255);
            const std::uint32_t b = std::min<std::uint32_t>((p & 0xFF) + rest, 255);
            row[x] = (r << 16) | (g << 8) | b;
        }
    }
}

// What libwebp holds while it decodes a frame, beside the rows it writes for us: a lossless
// bitstream is decoded whole at its own size (a word a pixel), an alpha plane too (a byte a
// pixel, and a word a pixel while its own lossless data is decoded); a lossy one keeps a few
// rows of macroblocks.
std::uint64_t LibraryBytes(const WebPBitstreamFeatures& features) {
    const std::uint64_t w = std::uint64_t(features.width);
    const std::uint64_t h = std::uint64_t(features.height);
    if (features.format == 2) return w * h * 4 + w * 64;
    std::uint64_t bytes = w * 64 * 3;
    if (features.has_alpha) bytes += w * h * 5;
    return bytes;
}

// The pieces of input libwebp takes at a time; the cancel flag is looked at between them.
constexpr std::size_t kInputPiece = 1024;
// A lossy picture of one colour from libwebp's own encoder holds about 500 pixels a byte; past
// the allowance, a bitstream of fewer bytes than the picture's pixels over kMaxPixelsPerByte
// cannot be a real picture.
constexpr std::uint64_t kFreeLossyPixels = std::uint64_t(16) * 1000 * 1000;
constexpr std::uint64_t kMaxPixelsPerByte = 4096;

struct IncrementalGuard {
    WebPIDecoder* decoder;
    ~IncrementalGuard() { WebPIDelete(decoder); }
};

// Decodes one frame's bitstream into target, scaled to its size, handing it to libwebp a
// piece at a time. Returns false when cancelled.
bool DecodeFrame(const std::uint8_t* data, std::size_t size, WebPDecoderConfig& config,
                 Bitmap& target, const DecodeLimits& limits) {
    const int frameW = config.input.width;
    const int frameH = config.input.height;
    if (target.Width() != frameW || target.Height() != frameH) {
        config.options.use_scaling = 1;
        config.options.scaled_width = target.Width();
        config.options.scaled_height = target.Height();
    }
    config.output.colorspace = kPremultipliedMode;
    config.output.is_external_memory = 1;
    config.output.u.RGBA.rgba = reinterpret_cast<std::uint8_t*>(target.Bits());
    config.output.u.RGBA.stride = target.Width() * 4;
    config.output.u.RGBA.size = std::size_t(target.Width()) * std::size_t(target.Height()) * 4;
    IncrementalGuard decoder{WebPIDecode(nullptr, 0, &config)};
    if (decoder.decoder == nullptr) throw InvalidPicture(Tr("WebP : décodeur indisponible"));
    VP8StatusCode status = VP8_STATUS_SUSPENDED;
    for (std::size_t given = 0; status == VP8_STATUS_SUSPENDED && given < size;) {
        if (limits.PollCancel()) {
            WebPFreeDecBuffer(&config.output);
            return false;
        }
        given = std::min(size, given + kInputPiece);
        // The bytes stay in place; libwebp reads them from the start each time.
        status = WebPIUpdate(decoder.decoder, data, given);
    }
    WebPFreeDecBuffer(&config.output);
    if (status == VP8_STATUS_SUSPENDED) throw InvalidPicture(Tr("WebP : données incomplètes"));
    if (status != VP8_STATUS_OK) {
        throw InvalidPicture(
            Fill(Tr("WebP : données illisibles (%1)"), {std::to_string(int(status))}));
    }
    return true;
}

}  // namespace

Picture ReadWebp(PictureInput& input, PictureBound bound, const DecodeLimits& limits) {
    std::size_t size = 0;
    const std::uint64_t fileBytes = input.Memory() == nullptr ? input.Size() : 0;
    // A file is read whole; its bytes count from the start.
    limits.CheckMemory(0, 0, fileBytes, 0);
    HeldPictureBytes heldFile(fileBytes);
    const std::uint8_t* data = input.Whole(size);
    WebPData whole{data, size};
    DemuxGuard guard{WebPDemux(&whole)};
    if (guard.demux == nullptr) throw InvalidPicture(Tr("WebP : fichier illisible"));
    const int canvasW = int(WebPDemuxGetI(guard.demux, WEBP_FF_CANVAS_WIDTH));
    const int canvasH = int(WebPDemuxGetI(guard.demux, WEBP_FF_CANVAS_HEIGHT));
    CheckPictureSides(canvasW, canvasH);

    int orientation = 1;
    WebPChunkIterator chunk;
    if (WebPDemuxGetChunk(guard.demux, "EXIF", 1, &chunk)) {
        orientation = ExifOrientation(chunk.chunk.bytes, chunk.chunk.size);
        WebPDemuxReleaseChunkIterator(&chunk);
    }
    const bool swapped = SwapsSides(orientation);
    const int shownW = swapped ? canvasH : canvasW;
    const int shownH = swapped ? canvasW : canvasH;
    const PictureBound stored = StoredBound(bound, swapped);
    const int kx = RowReducer::Factor(canvasW, stored.width);
    const int ky = RowReducer::Factor(canvasH, stored.height);
    const int outW = (canvasW + kx - 1) / kx;
    const int outH = (canvasH + ky - 1) / ky;

    WebPIterator frame;
    if (!WebPDemuxGetFrame(guard.demux, 1, &frame)) throw InvalidPicture(Tr("WebP : aucune image"));
    struct FrameGuard {
        WebPIterator* it;
        ~FrameGuard() { WebPDemuxReleaseIterator(it); }
    } frameGuard{&frame};
    const int frameW = frame.width;
    const int frameH = frame.height;
    if (frameW <= 0 || frameH <= 0 || frame.x_offset < 0 || frame.y_offset < 0 ||
        frame.x_offset + frameW > canvasW || frame.y_offset + frameH > canvasH) {
        throw InvalidPicture(Tr("WebP : image hors du cadre"));
    }
    WebPDecoderConfig config;
    if (!WebPInitDecoderConfig(&config)) throw InvalidPicture(Tr("WebP : décodeur indisponible"));
    if (WebPGetFeatures(frame.fragment.bytes, frame.fragment.size, &config.input) !=
        VP8_STATUS_OK) {
        throw InvalidPicture(Tr("WebP : en-tête illisible"));
    }
    if (config.input.width != frameW || config.input.height != frameH) {
        throw InvalidPicture(Tr("WebP : taille d'image incohérente"));
    }
    const std::uint64_t framePixels = std::uint64_t(frameW) * std::uint64_t(frameH);
    if (config.input.format != 2 && framePixels > kFreeLossyPixels &&
        framePixels / kMaxPixelsPerByte > frame.fragment.size) {
        throw InvalidPicture(Tr("WebP : données trop courtes pour la taille annoncée"));
    }
    limits.CheckWork(shownW, shownH, std::uint64_t(canvasW) * std::uint64_t(canvasH));
    CheckPictureSize(outW, outH);
    const std::uint64_t resultBytes =
        std::uint64_t(outW) * std::uint64_t(outH) * 4 + TurnBytes(orientation, outW, outH);
    const std::uint64_t libraryBytes = LibraryBytes(config.input);

    auto pixels = std::unique_ptr<Bitmap>();
    if (frameW == canvasW && frameH == canvasH) {
        const std::uint64_t total = fileBytes + resultBytes + libraryBytes;
        limits.CheckMemory(shownW, shownH, total, resultBytes);
        HeldPictureBytes held(total - fileBytes);
        pixels = std::make_unique<Bitmap>(outW, outH);
        if (!DecodeFrame(frame.fragment.bytes, frame.fragment.size, config, *pixels, limits)) {
            throw PictureCancelled(Tr("Lecture de l'image abandonnée"));
        }
        OverWhite(*pixels);
    } else {
        // A smaller first frame lies on a white canvas at its offset, both scaled alike.
        const int left = frame.x_offset / kx;
        const int top = frame.y_offset / ky;
        const int partW = std::clamp((frameW + kx - 1) / kx, 1, outW - left);
        const int partH = std::clamp((frameH + ky - 1) / ky, 1, outH - top);
        const std::uint64_t partBytes = std::uint64_t(partW) * std::uint64_t(partH) * 4;
        const std::uint64_t total = fileBytes + resultBytes + partBytes + libraryBytes;
        limits.CheckMemory(shownW, shownH, total, resultBytes);
        HeldPictureBytes held(total - fileBytes);
        Bitmap part(partW, partH);
        if (!DecodeFrame(frame.fragment.bytes, frame.fragment.size, config, part, limits)) {
            throw PictureCancelled(Tr("Lecture de l'image abandonnée"));
        }
        OverWhite(part);
        pixels = std::make_unique<Bitmap>(outW, outH);
        pixels->GetCanvas().BrushColor = clWhite;
        pixels->GetCanvas().FillRect(pixels->Bounds());
        pixels->GetCanvas().Mode = SRCCOPY;
        pixels->GetCanvas().Draw(left, top, part);
    }
    Picture picture;
    picture.pixels = Orient(std::move(pixels), orientation);
    picture.width = shownW;
    picture.height = shownH;
    return picture;
}

}  // namespace morcel
