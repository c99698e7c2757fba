export default {
  greeting:'Hallo',
}
