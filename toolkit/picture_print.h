#pragma once

class QImage;
class QPrinter;

namespace toolkit {

// Prints the picture on one page of the printer: its top left corner at the top left of
// the page, one printer dot for each pixel, nothing scaled. The page's top left is the
// corner of the paper as far as the printer can print there (exactly the corner for a PDF
// file); margins set in the print dialog are not applied, since the picture is placed by
// dots rather than fitted to a page. The printer should be made with
// QPrinter::HighResolution, so that its dots are the device's own. Raises ToolkitError
// when the job cannot start or the printer reports an error.
void printPicture(const QImage& picture, QPrinter& printer);

}  // namespace toolkit
