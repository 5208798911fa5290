# The application's resources, laid out flat in <build>/resources as the program looks them up
# (core::Sandbox::bundle): each picture source images/NAME.svg becomes NAME.png, NAME@2x.png and
# NAME@3x.png (the SVG's width and height are the picture's size in points), and each file of files/
# is copied as it is. A picture is drawn again only when its source changes.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)

set(bundle_dir ${PROJECT_BINARY_DIR}/resources)
file(MAKE_DIRECTORY ${bundle_dir})
set(outputs)

file(GLOB picture_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/resources/images/*.svg)
foreach(source IN LISTS picture_sources)
    get_filename_component(name ${source} NAME_WLE)
    set(made ${bundle_dir}/${name}.png ${bundle_dir}/${name}@2x.png ${bundle_dir}/${name}@3x.png)
    add_custom_command(
        OUTPUT ${made}
        COMMAND ${RSVG_CONVERT} --zoom=1 --output=${bundle_dir}/${name}.png ${source}
        COMMAND ${RSVG_CONVERT} --zoom=2 --output=${bundle_dir}/${name}@2x.png ${source}
        COMMAND ${RSVG_CONVERT} --zoom=3 --output=${bundle_dir}/${name}@3x.png ${source}
        DEPENDS ${source}
        COMMENT "Drawing picture ${name}"
        VERBATIM)
    list(APPEND outputs ${made})
endforeach()

file(GLOB shipped_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/resources/files/*)
list(FILTER shipped_files EXCLUDE REGEX "/README[^/]*$")
foreach(source IN LISTS shipped_files)
    get_filename_component(name ${source} NAME)
    add_custom_command(
        OUTPUT ${bundle_dir}/${name}
        COMMAND ${CMAKE_COMMAND} -E copy ${source} ${bundle_dir}/${name}
        DEPENDS ${source}
        VERBATIM)
    list(APPEND outputs ${bundle_dir}/${name})
endforeach()

add_custom_target(veltaro_resources ALL DEPENDS ${outputs})
