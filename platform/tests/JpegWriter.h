// A JPEG written by libjpeg itself, for the kinds and codings EncodeJpeg does not make: other
// colour spaces, the Adobe marker, progressive or arithmetic coding, rows made as they go.
#pragma once

#include <jpeglib.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace morcel {

struct JpegSpec {
    int width = 0;
    int height = 0;
    int components = 3;
    J_COLOR_SPACE space = JCS_RGB;  // the samples given
    bool storeAsGiven = false;      // the file keeps that space (else libjpeg's default for it)
    int quality = 75;
    bool progressive = false;
    bool arithmetic = false;
    bool adobeMarker = false;  // with storeAsGiven
};

// `row(y, samples)` fills row y's width x components samples.
inline std::string WriteJpegRows(const JpegSpec& spec,
                                 const std::function<void(int y, JSAMPLE* row)>& row) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = JDIMENSION(spec.width);
    cinfo.image_height = JDIMENSION(spec.height);
    cinfo.input_components = spec.components;
    cinfo.in_color_space = spec.space;
    jpeg_set_defaults(&cinfo);
    if (spec.storeAsGiven) {
        jpeg_set_colorspace(&cinfo, spec.space);
        cinfo.write_Adobe_marker = spec.adobeMarker ? TRUE : FALSE;
    }
    jpeg_set_quality(&cinfo, spec.quality, TRUE);
    if (spec.progressive) jpeg_simple_progression(&cinfo);
    cinfo.arith_code = spec.arithmetic ? TRUE : FALSE;
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<JSAMPLE> samples(std::size_t(spec.width) * std::size_t(spec.components));
    for (int y = 0; y < spec.height; ++y) {
        row(y, samples.data());
        JSAMPROW p = samples.data();
        jpeg_write_scanlines(&cinfo, &p, 1);
    }
    jpeg_finish_compress(&cinfo);
    std::string out(reinterpret_cast<const char*>(buffer), size);
    jpeg_destroy_compress(&cinfo);
    std::free(buffer);
    return out;
}

}  // namespace morcel
