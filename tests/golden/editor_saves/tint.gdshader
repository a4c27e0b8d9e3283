shader_type canvas_item;

uniform vec4 tint : source_color = vec4(1.0);
uniform float amount = 0.5;
uniform sampler2D noise;

void fragment() {
	COLOR *= tint * amount;
}
