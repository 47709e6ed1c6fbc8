#include "avdtool/png_row_writer.h"

#include <csetjmp>

namespace trh2avd::avdtool {

// libpng reports errors by longjmp to the setjmp of the call in progress;
// each call below keeps only plain values alive across its setjmp.
void PngRowWriter::OnError(png_structp png, png_const_charp message) {
  auto* self = static_cast<PngRowWriter*>(png_get_error_ptr(png));
  self->message_ = message;
  png_longjmp(png, 1);
}

PngRowWriter::~PngRowWriter() {
  if (png_ != nullptr) png_destroy_write_struct(&png_, &info_);
}

bool PngRowWriter::Begin(std::FILE* file, uint32_t width, uint32_t height, bool with_opacity, std::string& error) {
  png_ = png_create_write_struct(PNG_LIBPNG_VER_STRING, this, &PngRowWriter::OnError, &PngRowWriter::OnWarning);
  if (png_ == nullptr) {
    error = "cannot start the PNG writer";
    return false;
  }
  info_ = png_create_info_struct(png_);
  if (info_ == nullptr) {
    error = "cannot start the PNG writer";
    return false;
  }
  if (setjmp(png_jmpbuf(png_))) {
    error = "PNG: " + message_;
    return false;
  }
  png_init_io(png_, file);
  png_set_IHDR(png_, info_, width, height, 8, with_opacity ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png_, info_);
  return true;
}

bool PngRowWriter::WriteRow(const uint8_t* row, std::string& error) {
  if (setjmp(png_jmpbuf(png_))) {
    error = "PNG: " + message_;
    return false;
  }
  png_write_row(png_, row);
  return true;
}

bool PngRowWriter::Finish(std::string& error) {
  if (setjmp(png_jmpbuf(png_))) {
    error = "PNG: " + message_;
    return false;
  }
  png_write_end(png_, nullptr);
  return true;
}

}  // namespace trh2avd::avdtool
