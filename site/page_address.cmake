# Writes the page into the site: where the site's own address is known, the link previews
# name the still and the page by full address, as link previews want; else as they stand,
# relative to the page. Run as a script:
#   cmake -DINPUT=index.html -DOUTPUT=... [-DSITE_URL=https://...] -P page_address.cmake
file(READ ${INPUT} page)
if(SITE_URL)
  string(REGEX REPLACE "/+$" "" SITE_URL "${SITE_URL}")
  string(REPLACE "content=\"still.jpg\"" "content=\"${SITE_URL}/still.jpg\"" page "${page}")
  string(REPLACE "<meta property=\"og:type\"" "<meta property=\"og:url\" content=\"${SITE_URL}/\">\n<meta property=\"og:type\"" page "${page}")
endif()
file(WRITE ${OUTPUT} "${page}")
