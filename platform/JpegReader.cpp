// JPEG decoding, at the DCT scale the board needs, and encoding with libjpeg.
//
// libjpeg reports fatal errors through a callback that must not return; ours longjmps back to
// the small C-style function that called setjmp. Those functions hold no object with a
// destructor, and every C++ object (the bitmap, the row buffer, the guard that destroys the
// libjpeg state) lives in their callers, which the jump never crosses.
#include <algorithm>
#include <bit>
#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <vector>

// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>
// jerror.h after jpeglib.h: it names libjpeg's messages.
#include <jerror.h>

#include "platform/Files.h"
#include "platform/Orientation.h"
#include "platform/PictureFile.h"
#include "platform/PictureInput.h"
#include "platform/RowReducer.h"
#include "platform/Translate.h"

namespace morcel {
namespace {

// Scans beyond this many in one file only serve to make a hostile file take forever.
constexpr int kMaxScans = 200;
// Memory libjpeg may take for whole-image buffers (progressive coefficients).
constexpr long kMaxLibjpegMemory = 512L * 1024 * 1024;
// Arithmetic coding may code a block in far less than a bit, but a real picture, even of one
// colour, needs more than a bit for kArithmeticBlocksPerBit blocks once past the allowance.
constexpr std::uint64_t kArithmeticFreeBlocks = std::uint64_t(1) << 20;
constexpr std::uint64_t kArithmeticBlocksPerBit = 64;

// Why libjpeg was stopped from outside its own errors.
enum class Stop { None, TooManyScans, TooMuchWork, Cancelled };

struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    Stop stop;
    // The decode's limits, and the pixels decoded so far: the first pass and the rows handed
    // out, then each further scan, which goes over the whole picture for the components it
    // holds (a scan of all of them counts the picture's pixels once).
    const DecodeLimits* limits;
    std::uint64_t work;
    double pixelsPerSample;
    int countedScan;
};

// libjpeg's error, in the player's words: its own texts are English and technical.
const char* ErrorReason(int code) {
    switch (code) {
        case JERR_NO_SOI:
            return Tr("signature absente");
        case JERR_INPUT_EMPTY:
        case JERR_INPUT_EOF:
        case JERR_TOO_LITTLE_DATA:
        case JERR_MISSING_DATA:
        case JERR_EOI_EXPECTED:
        case JERR_FILE_READ:
            return Tr("données tronquées");
        case JERR_IMAGE_TOO_BIG:
        case JERR_WIDTH_OVERFLOW:
        case JERR_EMPTY_IMAGE:
            return Tr("dimensions hors limites");
        case JERR_OUT_OF_MEMORY:
            return Tr("mémoire insuffisante");
        case JERR_ARITH_NOTIMPL:
        case JERR_CCIR601_NOTIMPL:
        case JERR_FRACT_SAMPLE_NOTIMPL:
        case JERR_NOTIMPL:
        case JERR_NOT_COMPILED:
        case JERR_CONVERSION_NOTIMPL:
        case JERR_SOF_UNSUPPORTED:
        case JERR_BAD_PRECISION:
        case JERR_BAD_IN_COLORSPACE:
        case JERR_BAD_J_COLORSPACE:
        case JERR_BAD_DCTSIZE:
        case JERR_COMPONENT_COUNT:
        case JERR_BAD_SAMPLING:
        case JERR_BAD_MCU_SIZE:
            return Tr("codage non pris en charge");
        case JERR_BAD_HUFF_TABLE:
        case JERR_NO_HUFF_TABLE:
        case JERR_HUFF_CLEN_OVERFLOW:
        case JERR_HUFF_MISSING_CODE:
        case JERR_DHT_INDEX:
        case JERR_DQT_INDEX:
        case JERR_NO_QUANT_TABLE:
        case JERR_DAC_INDEX:
        case JERR_DAC_VALUE:
        case JERR_NO_ARITH_TABLE:
        case JERR_MISMATCHED_QUANT_TABLE:
            return Tr("tables de codage invalides");
        case JERR_BAD_LENGTH:
        case JERR_SOF_DUPLICATE:
        case JERR_SOF_NO_SOS:
        case JERR_SOI_DUPLICATE:
        case JERR_SOS_NO_SOF:
        case JERR_UNKNOWN_MARKER:
        case JERR_BAD_COMPONENT_ID:
        case JERR_BAD_PROGRESSION:
        case JERR_BAD_DCT_COEF:
        case JERR_NO_IMAGE:
            return Tr("structure du fichier invalide");
        default:
            return Tr("données illisibles");
    }
}

void ErrorExit(j_common_ptr cinfo) {
    auto* errors = reinterpret_cast<ErrorManager*>(cinfo->err);
    const char* reason = errors->stop == Stop::TooManyScans ? Tr("trop de passes")
                                                            : ErrorReason(cinfo->err->msg_code);
    std::snprintf(errors->message, sizeof errors->message, "%s", reason);
    std::longjmp(errors->jump, 1);
}

// Warnings and trace messages are not shown: a damaged but readable file still decodes.
void OutputMessage(j_common_ptr) {}

void Halt(j_common_ptr cinfo, Stop why) {
    reinterpret_cast<ErrorManager*>(cinfo->err)->stop = why;
    (*cinfo->err->error_exit)(cinfo);
}

// The samples of one component over the whole picture, in whole blocks.
std::uint64_t ComponentSamples(const jpeg_component_info& c) {
    return std::uint64_t(c.width_in_blocks) * c.height_in_blocks * DCTSIZE2;
}

// Called by libjpeg for each row of blocks it reads and each call that returns rows.
void ProgressMonitor(j_common_ptr cinfo) {
    if (!cinfo->is_decompressor) return;
    auto* dinfo = reinterpret_cast<j_decompress_ptr>(cinfo);
    auto* errors = reinterpret_cast<ErrorManager*>(cinfo->err);
    if (errors->limits != nullptr && errors->limits->PollCancel()) Halt(cinfo, Stop::Cancelled);
    if (dinfo->input_scan_number > kMaxScans) Halt(cinfo, Stop::TooManyScans);
    if (dinfo->input_scan_number > 1 && dinfo->input_scan_number != errors->countedScan) {
        errors->countedScan = dinfo->input_scan_number;
        std::uint64_t samples = 0;
        for (int c = 0; c < dinfo->comps_in_scan; ++c) {
            if (dinfo->cur_comp_info[c] != nullptr) {
                samples += ComponentSamples(*dinfo->cur_comp_info[c]);
            }
        }
        errors->work += std::uint64_t(double(samples) * errors->pixelsPerSample);
        if (errors->work > kMaxDecodedPixels) Halt(cinfo, Stop::TooMuchWork);
    }
}

void InstallErrors(ErrorManager& errors, const DecodeLimits* limits = nullptr) {
    jpeg_std_error(&errors.pub);
    errors.pub.error_exit = ErrorExit;
    errors.pub.output_message = OutputMessage;
    errors.message[0] = '\0';
    errors.stop = Stop::None;
    errors.limits = limits;
    errors.work = 0;
    errors.pixelsPerSample = 0;
    errors.countedScan = 1;
}

// libjpeg's source reading a picture file in pieces. A read error is kept and reported as a
// JPEG error, since no C++ exception may cross libjpeg; the caller then throws it.
struct FileSource {
    explicit FileSource(PictureInput& in) : input(in) {
        std::memset(&pub, 0, sizeof pub);
        pub.init_source = [](j_decompress_ptr) {};
        pub.fill_input_buffer = Fill;
        pub.skip_input_data = Skip;
        pub.resync_to_restart = jpeg_resync_to_restart;
        pub.term_source = [](j_decompress_ptr) {};
    }

    static boolean Fill(j_decompress_ptr cinfo) {
        auto* self = reinterpret_cast<FileSource*>(cinfo->src);
        std::size_t got = 0;
        try {
            got = self->input.Read(self->buffer, sizeof self->buffer);
        } catch (const std::exception& e) {
            self->error = e.what();
        }
        if (!self->error.empty()) (*cinfo->err->error_exit)(reinterpret_cast<j_common_ptr>(cinfo));
        if (got == 0) {
            // A file that ends early reads as if it ended there, as libjpeg's own sources do.
            self->buffer[0] = 0xFF;
            self->buffer[1] = JPEG_EOI;
            got = 2;
            cinfo->err->msg_code = JWRN_JPEG_EOF;
            (*cinfo->err->emit_message)(reinterpret_cast<j_common_ptr>(cinfo), -1);
        }
        self->pub.next_input_byte = self->buffer;
        self->pub.bytes_in_buffer = got;
        return TRUE;
    }

    static void Skip(j_decompress_ptr cinfo, long count) {
        auto* self = reinterpret_cast<FileSource*>(cinfo->src);
        while (count > 0 && std::size_t(count) > self->pub.bytes_in_buffer) {
            count -= long(self->pub.bytes_in_buffer);
            Fill(cinfo);
        }
        if (count > 0) {
            self->pub.next_input_byte += count;
            self->pub.bytes_in_buffer -= std::size_t(count);
        }
    }

    jpeg_source_mgr pub;  // first, so that libjpeg's pointer to it is a pointer to this
    PictureInput& input;
    std::string error;
    JOCTET buffer[64 * 1024];
};

constexpr bool kLittleEndian = std::endian::native == std::endian::little;

// How the decoded rows reach the bitmap.
enum class RowKind { Direct, Grey, Cmyk, Rgb };

struct DecodePlan {
    RowKind kind = RowKind::Rgb;
    bool invertedCmyk = false;
};

// Reads the header, keeping the APP1 segments, and chooses the output colour space. Returns
// false when libjpeg fails.
bool ReadHeader(jpeg_decompress_struct& cinfo, ErrorManager& errors, jpeg_progress_mgr& progress,
                jpeg_source_mgr* source, const std::uint8_t* data, std::size_t size,
                DecodePlan& plan) {
    if (setjmp(errors.jump)) return false;
    jpeg_create_decompress(&cinfo);
    cinfo.mem->max_memory_to_use = kMaxLibjpegMemory;
    progress.progress_monitor = ProgressMonitor;
    cinfo.progress = &progress;
    if (source != nullptr) {
        cinfo.src = source;
    } else {
        jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    }
    jpeg_save_markers(&cinfo, JPEG_APP0 + 1, 0xFFFF);
    jpeg_read_header(&cinfo, TRUE);
    cinfo.quantize_colors = FALSE;
    switch (cinfo.jpeg_color_space) {
        case JCS_GRAYSCALE:
            cinfo.out_color_space = JCS_GRAYSCALE;
            plan.kind = RowKind::Grey;
            break;
        case JCS_CMYK:
        case JCS_YCCK:
            cinfo.out_color_space = JCS_CMYK;
            plan.kind = RowKind::Cmyk;
            // Adobe's applications write CMYK with 255 meaning no ink.
            plan.invertedCmyk = cinfo.saw_Adobe_marker != 0;
            break;
        default:
#ifdef JCS_EXTENSIONS
            cinfo.out_color_space = kLittleEndian ? JCS_EXT_BGRX : JCS_EXT_XRGB;
            plan.kind = RowKind::Direct;
#else
            cinfo.out_color_space = JCS_RGB;
            plan.kind = RowKind::Rgb;
#endif
            break;
    }
    return true;
}

// Sets the DCT scale M/8 and computes the output size. Returns false when libjpeg fails.
bool ChooseScale(jpeg_decompress_struct& cinfo, ErrorManager& errors, unsigned scale) {
    if (setjmp(errors.jump)) return false;
    cinfo.scale_num = scale;
    cinfo.scale_denom = 8;
    // A reduced picture is stretched again on the board, where smooth chroma upsampling
    // shows no more; pictures read at full size keep it.
    cinfo.do_fancy_upsampling = scale < 8 ? FALSE : TRUE;
    jpeg_calc_output_dimensions(&cinfo);
    return true;
}

inline std::uint32_t Mul255(std::uint32_t a, std::uint32_t b) {
    return (a * b + 127) / 255;
}

void ConvertRow(const JSAMPLE* in, std::uint32_t* out, int width, const DecodePlan& plan) {
    switch (plan.kind) {
        case RowKind::Direct:
            // The filler byte comes out as 0xFF; pixels keep their top byte clear.
            for (int x = 0; x < width; ++x) out[x] &= 0x00FFFFFFu;
            break;
        case RowKind::Grey:
            for (int x = 0; x < width; ++x) out[x] = std::uint32_t(in[x]) * 0x010101u;
            break;
        case RowKind::Rgb:
            for (int x = 0; x < width; ++x, in += 3) {
                out[x] = (std::uint32_t(in[0]) << 16) | (std::uint32_t(in[1]) << 8) | in[2];
            }
            break;
        case RowKind::Cmyk:
            for (int x = 0; x < width; ++x, in += 4) {
                std::uint32_t c = in[0], m = in[1], y = in[2], k = in[3];
                if (!plan.invertedCmyk) {
                    c = 255 - c;
                    m = 255 - m;
                    y = 255 - y;
                    k = 255 - k;
                }
                out[x] = (Mul255(c, k) << 16) | (Mul255(m, k) << 8) | Mul255(y, k);
            }
            break;
    }
}

// Decodes every row into the reducer. Returns false when libjpeg fails.
bool DecodeRows(jpeg_decompress_struct& cinfo, ErrorManager& errors, RowReducer& reducer,
                JSAMPLE* rowBuffer, const DecodePlan& plan) {
    if (setjmp(errors.jump)) return false;
    jpeg_start_decompress(&cinfo);
    const int width = int(cinfo.output_width);
    while (cinfo.output_scanline < cinfo.output_height) {
        if (errors.limits->PollCancel()) {
            errors.stop = Stop::Cancelled;
            return false;
        }
        const int y = int(cinfo.output_scanline);
        std::uint32_t* out = reducer.RowBuffer(y);
        JSAMPROW row = plan.kind == RowKind::Direct ? reinterpret_cast<JSAMPROW>(out) : rowBuffer;
        if (jpeg_read_scanlines(&cinfo, &row, 1) != 1) break;
        ConvertRow(row, out, width, plan);
        reducer.CommitRow(y);
    }
    // The rest of the stream (trailing markers, garbage after the picture) is not read.
    return true;
}

struct DecompressGuard {
    jpeg_decompress_struct* cinfo;
    ~DecompressGuard() { jpeg_destroy_decompress(cinfo); }
};

struct CompressGuard {
    jpeg_compress_struct* cinfo;
    unsigned char** buffer;
    ~CompressGuard() {
        jpeg_destroy_compress(cinfo);
        std::free(*buffer);
    }
};

bool CompressRows(jpeg_compress_struct& cinfo, ErrorManager& errors, const Bitmap& bitmap,
                  int quality, unsigned char** out, unsigned long* outSize, JSAMPLE* rowBuffer) {
    if (setjmp(errors.jump)) return false;
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, out, outSize);
    cinfo.image_width = JDIMENSION(bitmap.Width());
    cinfo.image_height = JDIMENSION(bitmap.Height());
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    const int width = bitmap.Width();
    for (int y = 0; y < bitmap.Height(); ++y) {
        const std::uint32_t* in = bitmap.Row(y);
        for (int x = 0; x < width; ++x) {
            rowBuffer[3 * x] = JSAMPLE((in[x] >> 16) & 0xFF);
            rowBuffer[3 * x + 1] = JSAMPLE((in[x] >> 8) & 0xFF);
            rowBuffer[3 * x + 2] = JSAMPLE(in[x] & 0xFF);
        }
        JSAMPROW row = rowBuffer;
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    return true;
}

}  // namespace

Picture ReadJpeg(PictureInput& input, PictureBound bound, const DecodeLimits& limits) {
    if (input.Size() == 0) throw InvalidPicture(Tr("JPEG : fichier vide"));
    ErrorManager errors;
    InstallErrors(errors, &limits);
    jpeg_decompress_struct cinfo;
    std::memset(&cinfo, 0, sizeof cinfo);
    cinfo.err = &errors.pub;
    jpeg_progress_mgr progress;
    std::memset(&progress, 0, sizeof progress);
    DecompressGuard guard{&cinfo};
    DecodePlan plan;
    // A file is read in pieces; bytes in memory are handed to libjpeg as they are.
    std::unique_ptr<FileSource> file;
    if (input.Memory() == nullptr) file = std::make_unique<FileSource>(input);
    int shownW = 0, shownH = 0;  // the picture's upright size, once known
    const auto fail = [&](const char* fallback) {
        if (file && !file->error.empty()) throw FileError(file->error);
        if (errors.stop == Stop::Cancelled)
            throw PictureCancelled(Tr("Lecture de l'image abandonnée"));
        if (errors.stop == Stop::TooMuchWork) limits.CheckWork(shownW, shownH, errors.work);
        throw InvalidPicture(
            Fill(Tr("JPEG : %1"), {errors.message[0] ? errors.message : fallback}));
    };

    if (!ReadHeader(cinfo, errors, progress, file ? &file->pub : nullptr, input.Memory(),
                    std::size_t(input.Size()), plan)) {
        fail(Tr("en-tête illisible"));
    }
    int orientation = 1;
    for (jpeg_saved_marker_ptr m = cinfo.marker_list; m != nullptr; m = m->next) {
        if (m->marker != JPEG_APP0 + 1 || m->data_length < 6) continue;
        if (std::memcmp(m->data, "Exif\0\0", 6) != 0) continue;
        orientation = ExifOrientation(m->data, m->data_length);
        break;
    }
    const int storedW = int(cinfo.image_width);
    const int storedH = int(cinfo.image_height);
    CheckPictureSides(storedW, storedH);
    const bool swapped = SwapsSides(orientation);
    shownW = swapped ? storedH : storedW;
    shownH = swapped ? storedW : storedH;

    // Every block of every component costs at least one bit of Huffman code, so a file far
    // shorter than that cannot fill the picture it claims: it is refused before any pixel is
    // made. Arithmetic coding has a lower floor, past an allowance.
    std::uint64_t blocks = 0;
    std::uint64_t samples = 0;
    int maxH = 1, maxV = 1;
    for (int c = 0; c < cinfo.num_components; ++c) {
        maxH = std::max(maxH, cinfo.comp_info[c].h_samp_factor);
        maxV = std::max(maxV, cinfo.comp_info[c].v_samp_factor);
    }
    for (int c = 0; c < cinfo.num_components; ++c) {
        const std::uint64_t bw =
            (std::uint64_t(storedW) * cinfo.comp_info[c].h_samp_factor + 8 * maxH - 1) / (8 * maxH);
        const std::uint64_t bh =
            (std::uint64_t(storedH) * cinfo.comp_info[c].v_samp_factor + 8 * maxV - 1) / (8 * maxV);
        blocks += bw * bh;
    }
    samples = blocks * DCTSIZE2;
    const std::uint64_t bits = input.Size() * 8;
    if (cinfo.arith_code ? blocks > kArithmeticFreeBlocks && bits * kArithmeticBlocksPerBit < blocks
                         : bits < blocks) {
        throw InvalidPicture(Tr("JPEG : données trop courtes pour la taille annoncée"));
    }
    const std::uint64_t pixels = std::uint64_t(storedW) * std::uint64_t(storedH);
    errors.pixelsPerSample = double(pixels) / double(samples);
    // A progressive (or multi-scan) file keeps the coefficients of the whole picture.
    const std::uint64_t coefficientBytes =
        jpeg_has_multiple_scans(&cinfo) ? blocks * DCTSIZE2 * sizeof(JCOEF) : 0;

    // The smallest scale M/8 whose result still covers the bound on both sides.
    const PictureBound stored = StoredBound(bound, swapped);
    const std::uint64_t targetW = std::uint64_t(TargetSide(storedW, stored.width));
    const std::uint64_t targetH = std::uint64_t(TargetSide(storedH, stored.height));
    unsigned scale = 1;
    while (scale < 8 && ((std::uint64_t(storedW) * scale + 7) / 8 < targetW ||
                         (std::uint64_t(storedH) * scale + 7) / 8 < targetH)) {
        ++scale;
    }
    if (!ChooseScale(cinfo, errors, scale)) fail(Tr("échelle refusée"));
    const int outW = int(cinfo.output_width);
    const int outH = int(cinfo.output_height);
    // The first pass over the picture and the rows handed out at the chosen scale; further
    // scans add theirs as they come.
    errors.work = pixels + std::uint64_t(outW) * std::uint64_t(outH);
    limits.CheckWork(shownW, shownH, errors.work);
    const int kx = RowReducer::Factor(outW, int(targetW));
    const int ky = RowReducer::Factor(outH, int(targetH));
    CheckPictureSize((outW + kx - 1) / kx, (outH + ky - 1) / ky);

    const int components = cinfo.output_components;
    if ((plan.kind == RowKind::Grey && components != 1) ||
        (plan.kind == RowKind::Cmyk && components != 4) ||
        (plan.kind == RowKind::Rgb && components != 3) ||
        (plan.kind == RowKind::Direct && components != 4)) {
        throw InvalidPicture(Tr("JPEG : composantes inattendues"));
    }

    const std::uint64_t rowBytes =
        plan.kind == RowKind::Direct ? 0 : std::uint64_t(outW) * std::uint64_t(components);
    // libjpeg's own rows: a few rows of blocks at the output scale, and one of input.
    const std::uint64_t libraryBytes = std::uint64_t(outW) * 128 + std::uint64_t(storedW) * 16;
    const std::uint64_t resultBytes = RowReducer::BytesFor(outW, outH, kx, ky);
    const std::uint64_t total = coefficientBytes + rowBytes + libraryBytes + resultBytes +
                                TurnBytes(orientation, (outW + kx - 1) / kx, (outH + ky - 1) / ky);
    limits.CheckMemory(shownW, shownH, total, resultBytes);
    HeldPictureBytes held(total);
    RowReducer reducer(outW, outH, kx, ky);
    std::vector<JSAMPLE> rowBuffer(static_cast<std::size_t>(rowBytes));
    if (!DecodeRows(cinfo, errors, reducer, rowBuffer.data(), plan)) fail(Tr("données illisibles"));
    Picture picture;
    picture.pixels = Orient(reducer.Finish(), orientation);
    picture.width = shownW;
    picture.height = shownH;
    return picture;
}

std::string EncodeJpeg(const Bitmap& bitmap, int quality) {
    if (bitmap.Empty()) throw std::invalid_argument("EncodeJpeg: empty bitmap");
    ErrorManager errors;
    InstallErrors(errors);
    jpeg_compress_struct cinfo;
    std::memset(&cinfo, 0, sizeof cinfo);
    cinfo.err = &errors.pub;
    unsigned char* buffer = nullptr;
    unsigned long bufferSize = 0;
    CompressGuard guard{&cinfo, &buffer};
    std::vector<JSAMPLE> rowBuffer(std::size_t(bitmap.Width()) * 3);
    if (!CompressRows(cinfo, errors, bitmap, std::clamp(quality, 1, 100), &buffer, &bufferSize,
                      rowBuffer.data())) {
        throw std::runtime_error(std::string("EncodeJpeg: ") + errors.message);
    }
    return std::string(reinterpret_cast<const char*>(buffer), bufferSize);
}

}  // namespace morcel
